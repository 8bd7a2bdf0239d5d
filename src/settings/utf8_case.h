#pragma once
// Upper-casing the first letter of a UTF-8 text for the dictionary's languages: Latin (with the
// accented letters of Latin-1 and Latin Extended-A), Greek and Cyrillic. Scripts without case
// (Japanese, Korean, Chinese) and invalid UTF-8 come back unchanged. In Turkish the dotted
// small i becomes the dotted capital İ, as Turkish spelling has it.
#include <string>
#include <string_view>

// The text with its first character upper-cased and the rest unchanged. `languageCode` is a
// dictionary language code ("tr" switches on the Turkish rule).
std::string UpperFirstCharacter(std::string_view text, std::string_view languageCode);

// The upper-case form of one code point under the same rules.
char32_t UpperCodePoint(char32_t c, bool turkish);
