// The game's own dictionary and settings asset, as shipped in the content folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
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
const char* const kLanguages[] = {"en", "fr", "de", "id", "it", "ja", "ko", "pt", "ru", "es", "tr", "zhcn", "zhtw"};

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

class ShippedDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = plat::Resources::ContentDir();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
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
  EXPECT_TRUE(plat::Log::Entries().empty());
}

TEST_F(ShippedDictionary, EveryObjectOfTheFileCarriesAllThirteenLanguagesAndNothingElse) {
  std::ifstream in(VelkoLocalizationSettings::Instance().DictionaryFile());
  ASSERT_TRUE(in);
  const nlohmann::json file = nlohmann::json::parse(in);
  ASSERT_TRUE(file.is_array());
  for (const auto& entry : file) {
    ASSERT_TRUE(entry.is_object());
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
  for (const Case& c : cases) {
    ASSERT_TRUE(VelkoLocalizationInitializer::Run(c.device)) << c.device;
    EXPECT_EQ(VelkoLocalizer::Localize(c.key), c.expected) << c.device << " " << c.key;
  }
  EXPECT_TRUE(plat::Log::Entries().empty());
}

}  // namespace
