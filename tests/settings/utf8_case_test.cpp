/*
 * Pins down upper-casing at two levels: UpperFirstCharacter on UTF-8 strings with a language code,
 * and UpperCodePoint on single code points.
 */
#include <gtest/gtest.h>

#include "settings/utf8_case.h"

namespace {

// Only the first character may change, and the language can decide how: "ilk" becomes "İlk" in
// Turkish but "Ilk" in German. Text with no single capital, empty text and malformed bytes come
// back as they were. "\xff" stands apart from "abc" because the hex escape would otherwise swallow
// those letters.
TEST(UpperFirstCharacter, Table) {
  struct Case {
    const char* text;
    const char* language;
    const char* expected;
  } cases[] = {
      {"retry", "en", "Retry"},
      {"Retry", "en", "Retry"},
      {"über", "de", "Über"},
      {"élan", "fr", "Élan"},
      {"ça va", "fr", "Ça va"},
      {"ÿ", "fr", "Ÿ"},
      {"şimdi", "tr", "Şimdi"},
      {"ilk", "tr", "İlk"},
      {"ılık", "tr", "Ilık"},
      {"ilk", "de", "Ilk"},
      {"ľad", "sk", "Ľad"},
      {"źle", "pl", "Źle"},
      {"ŉ", "en", "ŉ"},
      {"уровень", "ru", "Уровень"},
      {"ёлка", "ru", "Ёлка"},
      {"ωμέγα", "el", "Ωμέγα"},
      {"レベル", "ja", "レベル"},
      {"레벨", "ko", "레벨"},
      {"¡toca!", "es", "¡toca!"},
      {"", "en", ""},
      {"\xff" "abc", "en", "\xff" "abc"},
      {"\xc3", "en", "\xc3"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperFirstCharacter(c.text, c.language), c.expected) << c.text;
}

// Neither parity works for the whole block: 0x0101 pairs down to an even capital, 0x0142 and
// 0x017E to an odd one.
TEST(UpperCodePoint, LatinExtendedAPairs) {
  EXPECT_EQ(UpperCodePoint(0x0101, false), 0x0100u);  // ā
  EXPECT_EQ(UpperCodePoint(0x0100, false), 0x0100u);  // Ā stays
  EXPECT_EQ(UpperCodePoint(0x0142, false), 0x0141u);  // ł
  EXPECT_EQ(UpperCodePoint(0x0141, false), 0x0141u);  // Ł stays
  EXPECT_EQ(UpperCodePoint(0x0151, false), 0x0150u);  // ő
  EXPECT_EQ(UpperCodePoint(0x017E, false), 0x017Du);  // ž
  // Sits among the small letters whose capitals lie 0x20 lower; that shift would wrongly give
  // 0xD7, the multiplication sign.
  EXPECT_EQ(UpperCodePoint(0x00F7, false), 0x00F7u);  // division sign
}

}  // namespace
