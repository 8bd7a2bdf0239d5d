#include "settings/utf8_case.h"

#include "platform/core/utf8.h"

#include <optional>

namespace {

struct Decoded {
  char32_t codePoint;
  size_t length;
};

// The first code point of a UTF-8 text; empty for an invalid or truncated sequence.
std::optional<Decoded> DecodeFirst(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t length;
  char32_t cp;
  if (b0 < 0x80) return Decoded{b0, 1};
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  if (s.size() < length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  return Decoded{cp, length};
}

std::string Encode(char32_t cp) {
  std::string out;
  plat::AppendUtf8(out, cp);
  return out;
}

// Latin Extended-A pairs capital and small letters side by side; in two runs the capital
// comes at the odd position.
char32_t UpperLatinExtendedA(char32_t c) {
  if (c == 0x0131) return 'I';  // dotless i outside Turkish
  if (c == 0x0130 || c == 0x0138 || c == 0x0149 || c == 0x017F) return c;
  const bool capitalOdd = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
  const bool isSmall = capitalOdd ? (c % 2 == 0) : (c % 2 == 1);
  return isSmall ? c - 1 : c;
}

}  // namespace

char32_t UpperCodePoint(char32_t c, bool turkish) {
  if (turkish && c == 'i') return 0x0130;
  if (turkish && c == 0x0131) return 'I';
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c == 0x00B5) return 0x039C;                                   // micro sign
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return c - 0x20;  // à..þ
  if (c == 0x00FF) return 0x0178;                                   // ÿ
  if (c >= 0x0100 && c <= 0x017F) return UpperLatinExtendedA(c);
  if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return c - 0x20;  // α..ω
  if (c == 0x03C2) return 0x03A3;                                   // final sigma
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;                  // а..я
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;                  // ѐ..џ
  return c;
}

std::string UpperFirstCharacter(std::string_view text, std::string_view languageCode) {
  const auto first = DecodeFirst(text);
  if (!first) return std::string(text);
  const char32_t upper = UpperCodePoint(first->codePoint, languageCode == "tr");
  if (upper == first->codePoint) return std::string(text);
  return Encode(upper) + std::string(text.substr(first->length));
}
