/*
 * Maps a device language's English name to a dictionary code by searching a small fixed table from
 * the top.
 */
#include "settings/language_codes.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kCodes{{
    {"English", "en"},
    {"French", "fr"},
    {"German", "de"},
    {"Indonesian", "id"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Portuguese", "pt"},
    {"Russian", "ru"},
    {"Spanish", "es"},
    {"Turkish", "tr"},
    {"Chinese (Simplified)", "zhcn"},
    {"Chinese (Traditional)", "zhtw"},
}};
}  // namespace

std::string LanguageCodeForDeviceLanguage(std::string_view deviceLanguage) {
  for (const auto& [name, code] : kCodes) {
    // The match is exact, case included, so "German" gives "de" while "german" falls through to
    // "en".
    if (name == deviceLanguage) return std::string(code);
  }
  return "en";
}
