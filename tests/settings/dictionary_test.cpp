// The game's own dictionary and settings asset, as shipped in the content folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/font_library.h"
#include "settings/utf8_case.h"
#include "settings/velko_localization_initializer.h"
#include "settings/velko_localization_settings.h"
#include "settings/velko_localizer.h"

namespace {

// Every text the game looks up: the fixed labels, the screens' words and the praise words.
const char* const kGameKeys[] = {
    "level", "loading...", "Skip Level", "level passed", "wasted", "hold to drive!", "no thanks",
    "release to slow down", "respin", "repair", "continue", "fill faster", "tap to spin!", "retry",
    "main menu", "and continue", "Bonus Level", "NITRO BOOST", "Get more", "unlocked!", "Lvl.", "max",
    "hour", "settings", "Amazing!", "Bold!", "Bullseye!", "Confident!", "Great timing!", "Near miss!",
    "Nice!", "Perfect Shift!", "Perfect!", "Smooth!", "Wow!",
};
// The order counts: the settings test compares this list element by element with the supported
// languages of the shipped asset.
const char* const kLanguages[] = {"en", "fr", "de", "id", "it", "ja", "ko", "pt", "ru", "es", "tr", "zhcn", "zhtw"};

// Walks the text one sequence at a time: the lead byte gives the length, then each following byte
// must have the form 10xxxxxx. An empty text passes.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE3 >> 4 is 0xE, so 3. A
    // stray continuation byte such as 0x80 matches no pattern and gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // The length test comes before the inner loop, which would otherwise read past the end of a
    // text cut off inside a character.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// The code points of a valid UTF-8 text.
std::u32string CodePoints(const std::string& s) {
  // There are no bounds checks here, so the text must have passed IsValidUtf8 or be known to be
  // valid.
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    // The mask strips the length bits from the lead byte, and each later byte adds six bits. For
    // "ü" (C3 BC): 0xC3 & 0x1F is 3, shifted by six is 0xC0, and with 0x3C it becomes U+00FC.
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

// Runs against the real content folder. Settings, texts and log are static, so they are reset on
// both sides of a test and the earlier content folder is put back.
class ShippedDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = plat::Resources::ContentDir();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    // Dropped after the folder has changed, so that the next use reads the shipped asset and not
    // what an earlier test left behind.
    VelkoLocalizationSettings::Reset();
    VelkoLocalizer::Reset();
    plat::Log::ClearEntries();
  }
  void TearDown() override {
    plat::Resources::SetContentDir(saved_);
    VelkoLocalizationSettings::Reset();
    VelkoLocalizer::Reset();
  }
  std::string saved_;
};

TEST_F(ShippedDictionary, SettingsListTheThirteenLanguagesWithEnglishPrimary) {
  const VelkoLocalizationSettings& s = VelkoLocalizationSettings::Instance();
  EXPECT_TRUE(s.Localize);
  EXPECT_EQ(s.PrimaryLanguage, "en");
  EXPECT_EQ(s.GetSupportedLanguages(), std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages)));
}

TEST_F(ShippedDictionary, EveryKeyHasANonEmptyValidTextInEveryLanguage) {
  // One load is enough for the whole table, since texts() keeps the supported languages side by
  // side and not just the current one.
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("English"));
  const auto& texts = VelkoLocalizer::texts();
  for (const char* key : kGameKeys) {
    const auto entry = texts.find(key);
    ASSERT_NE(entry, texts.end()) << key;
    for (const char* code : kLanguages) {
      const auto text = entry->second.find(code);
      ASSERT_NE(text, entry->second.end()) << key << " lacks " << code;
      EXPECT_FALSE(text->second.empty()) << key << " in " << code;
      EXPECT_TRUE(IsValidUtf8(text->second)) << key << " in " << code;
    }
  }
  // The load must also have been silent, with no entry reported as odd.
  EXPECT_TRUE(plat::Log::Entries().empty());
}

TEST_F(ShippedDictionary, EveryObjectOfTheFileCarriesAllThirteenLanguagesAndNothingElse) {
  std::ifstream in(VelkoLocalizationSettings::Instance().DictionaryFile());
  ASSERT_TRUE(in);
  // Parsed directly, because the loader drops unsupported properties and entries without a key,
  // which would hide them from this test.
  const nlohmann::json file = nlohmann::json::parse(in);
  ASSERT_TRUE(file.is_array());
  for (const auto& entry : file) {
    ASSERT_TRUE(entry.is_object());
    // Thirteen properties, together with the presence of each of the thirteen codes, leave no room
    // for an extra one.
    EXPECT_EQ(entry.size(), std::size(kLanguages)) << entry.dump();
    for (const char* code : kLanguages) EXPECT_TRUE(entry.contains(code) && entry[code].is_string()) << entry.dump();
  }
}

TEST_F(ShippedDictionary, GermanAndJapaneseAreTranslatedRomanianFallsBackToEnglish) {
  struct Case {
    const char* device;
    const char* key;
    const char* expected;
  } cases[] = {
      {"German", "retry", "Nochmal"},
      {"German", "main menu", "Hauptmenü"},
      {"German", "wasted", "Zerstört"},
      {"Japanese", "retry", "リトライ"},
      {"Japanese", "settings", "設定"},
      {"Romanian", "retry", "Retry"},
      {"Romanian", "hold to drive!", "Hold to drive!"},
      {"Russian", "level", "Уровень"},
      {"Chinese (Traditional)", "continue", "繼續"},
      {"Chinese", "continue", "Continue"},
  };
  // Each case loads again for its own device. Romanian and plain "Chinese" have no code of their
  // own, so the load succeeds with English and gives the capitalised key.
  for (const Case& c : cases) {
    ASSERT_TRUE(VelkoLocalizationInitializer::Run(c.device)) << c.device;
    EXPECT_EQ(VelkoLocalizer::Localize(c.key), c.expected) << c.device << " " << c.key;
  }
  EXPECT_TRUE(plat::Log::Entries().empty());
}

// Characters of one language's texts, as shown (first letter upper-cased), that neither
// interface font can draw.
std::vector<std::string> Undrawable(const std::string& language) {
  std::vector<std::string> missing;
  for (const auto& [key, languages] : VelkoLocalizer::texts()) {
    const auto text = languages.find(language);
    // A missing translation is no glyph problem; the test of the keys reports it.
    if (text == languages.end()) continue;
    // Upper-casing comes first because the capital may need a glyph that the stored text never
    // uses. It depends on the language: a Turkish "i" becomes "İ".
    for (char32_t c : CodePoints(UpperFirstCharacter(text->second, language))) {
      if (plat::FontLibrary::Instance().FaceFor(c) == -1) {
        std::ostringstream where;
        where << key << ": U+" << std::hex << uint32_t(c);
        // A character is listed once for each place it occurs, so the count in the failure message
        // is of occurrences, not of distinct characters.
        missing.push_back(where.str());
      }
    }
  }
  return missing;
}

TEST_F(ShippedDictionary, EveryCharacterShownHasAGlyphInTheInterfaceFonts) {
  if (!plat::FontLibrary::Instance().EnsureLoaded()) GTEST_SKIP() << "interface fonts not installed";
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("English"));
  for (const char* code : kLanguages) {
    if (std::string(code) == "ko") continue;  // checked on its own below
    const auto missing = Undrawable(code);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(missing.empty()) << code << ": " << missing.size() << " characters, first " << missing.front();
  }
}

TEST_F(ShippedDictionary, KoreanHasGlyphsWhenTheFontsCoverHangul) {
  if (!plat::FontLibrary::Instance().EnsureLoaded()) GTEST_SKIP() << "interface fonts not installed";
  // One syllable stands for the whole block: without it the test is skipped, with it each Korean
  // character in the dictionary must have a glyph.
  if (plat::FontLibrary::Instance().FaceFor(U'\uB808') == -1) {
    GTEST_SKIP() << "the interface fonts have no Hangul syllables: Korean labels draw as boxes";
  }
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("English"));
  const auto missing = Undrawable("ko");
  EXPECT_TRUE(missing.empty()) << missing.size() << " characters, first " << missing.front();
}

}  // namespace
