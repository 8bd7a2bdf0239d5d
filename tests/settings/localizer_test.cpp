/*
 * Tests the path from a device language name to a displayed text: Run maps the name to a code,
 * reads the settings and the dictionary and sets the language, and Localize then looks up keys. A
 * failed load makes Run return false and log an error, while SetCurrentLanguage, called directly,
 * throws for an unsupported code. Lookups don't fail: without a translation they log a warning and
 * return the key as written. Language, texts and settings are static, so a test that loads more
 * than once works on what the earlier load left.
 */
#include <gtest/gtest.h>

#include "localization_fixture.h"
#include "settings/language_codes.h"
#include "settings/localization_error.h"
#include "settings/velko_localization_initializer.h"

namespace {

using plat::LogLevel;

// Odd on purpose: "repair" occurs twice, one entry has no "en" key, one is a bare number, and
// "wasted" has a miscased "DE" and a number as its Japanese text. Several tests below count on
// these exact entries and their order.
constexpr const char* kSmallDictionary = R"([
  {"en": "retry", "de": "nochmal", "ja": "リトライ", "tr": "tekrar dene"},
  {"en": "level", "de": "level"},
  {"en": "repair", "de": "über", "ja": ""},
  {"en": "repair", "de": "zweiter Eintrag"},
  {"de": "ohne Schlüssel"},
  42,
  {"en": "wasted", "de": "zerstört", "DE": "Groß geschrieben", "fr": "détruit", "ja": 7}
])";

// Names without a code of their own, among them plain "Chinese" and the empty name, map to "en"
// and are no error.
TEST(LanguageCodes, DeviceLanguageToCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"English", "en"},   {"French", "fr"},     {"German", "de"},   {"Indonesian", "id"},
      {"Italian", "it"},   {"Japanese", "ja"},   {"Korean", "ko"},   {"Portuguese", "pt"},
      {"Russian", "ru"},   {"Spanish", "es"},    {"Turkish", "tr"},  {"Chinese (Simplified)", "zhcn"},
      {"Chinese (Traditional)", "zhtw"},        {"Chinese", "en"},  {"Romanian", "en"},
      {"Unknown", "en"},   {"", "en"},
  };
  for (const auto& [device, code] : cases) EXPECT_EQ(LanguageCodeForDeviceLanguage(device), code) << device;
}

TEST(SupportedLanguages, SplitTrimsLowerCasesAndDropsEmptyPieces) {
  // The commas give " EN", " ", "De", "", "zhCN " and ""; trimming empties the second piece, the
  // empty ones are dropped and the rest is lower-cased.
  EXPECT_EQ(SplitLanguageList(" EN, ,De,,zhCN ,"), (std::vector<std::string>{"en", "de", "zhcn"}));
  EXPECT_EQ(SplitLanguageList(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLanguageList(" , ,"), std::vector<std::string>{});
  EXPECT_EQ(SplitLanguageList("ja"), std::vector<std::string>{"ja"});
}

using LocalizerTest = LocalizationFixture;

TEST_F(LocalizerTest, LooksUpTheCurrentLanguageAndCapitalisesTheFirstLetter) {
  WriteSettings();
  WriteDictionary(kSmallDictionary);
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("German"));
  plat::Log::ClearEntries();  // the load reports the odd entries of this dictionary
  EXPECT_EQ(VelkoLocalizer::GetCurrentLanguage(), "de");
  EXPECT_EQ(VelkoLocalizer::Localize("retry"), "Nochmal");
  EXPECT_EQ(VelkoLocalizer::Localize("repair"), "Über");  // first entry of a key counts
  EXPECT_EQ(VelkoLocalizer::Localize("level"), "Level");
  EXPECT_EQ(VelkoLocalizer::Localize("wasted"), "Zerstört");
  // A lookup that finds its text logs nothing.
  EXPECT_TRUE(plat::Log::Entries().empty());
}

// The key is the entry's English text, so in English a lookup gives the key with a capital.
// Romanian gets here through the mapping to "en".
TEST_F(LocalizerTest, PrimaryLanguageReturnsTheKeyCapitalised) {
  WriteSettings();
  WriteDictionary(kSmallDictionary);
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("Romanian"));
  EXPECT_EQ(VelkoLocalizer::GetCurrentLanguage(), "en");
  EXPECT_EQ(VelkoLocalizer::Localize("level"), "Level");
  EXPECT_EQ(VelkoLocalizer::Localize("retry"), "Retry");
}

TEST_F(LocalizerTest, MissingKeyOrTranslationLogsAndReturnsTheKeyAsWritten) {
  WriteSettings();
  WriteDictionary(kSmallDictionary);
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("Japanese"));
  // Shows that Japanese is loaded and working, so the failures below come from the entries
  // themselves.
  EXPECT_EQ(VelkoLocalizer::Localize("retry"), "リトライ");
  struct Case {
    const char* key;
    const char* why;
  } cases[] = {
      {"no such key", "absent key"},
      {"level", "entry without Japanese"},
      {"repair", "empty Japanese text"},
      {"wasted", "Japanese value that is not a string"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the warning found must come from this lookup.
    plat::Log::ClearEntries();
    // The fallback is not capitalised: "level" stays "level" here, though English would show
    // "Level".
    EXPECT_EQ(VelkoLocalizer::Localize(c.key), c.key) << c.why;
    EXPECT_TRUE(Logged(LogLevel::Warning, "Kelime karşılığı json'da bulunamadı")) << c.why;
  }
}

TEST_F(LocalizerTest, DictionaryIgnoresUnsupportedAndMiscasedPropertiesAndKeylessEntries) {
  WriteSettings();
  WriteDictionary(kSmallDictionary);
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("German"));
  const auto& texts = VelkoLocalizer::texts();
  // Seven entries go in and four come out: the second "repair", the entry without a key and the
  // number add nothing.
  EXPECT_EQ(texts.size(), 4u);  // retry, level, repair, wasted
  const auto& wasted = texts.at("wasted");
  EXPECT_EQ(wasted.count("fr"), 0u);  // not a supported language here
  // Property names are matched with their case, so "DE" is dropped although "de" is supported.
  EXPECT_EQ(wasted.count("DE"), 0u);
  EXPECT_EQ(wasted.at("en"), "wasted");
  EXPECT_EQ(texts.at("repair").at("de"), "über");
  // Entries are counted from zero: the number 42 is the sixth.
  EXPECT_TRUE(Logged(LogLevel::Warning, "entry 5 is not an object"));
}

// Both languages store the same "ilk"; the current language alone decides whether the capital has
// a dot.
TEST_F(LocalizerTest, TurkishCapitalisesTheDottedI) {
  WriteSettings();
  WriteDictionary(R"([{"en": "first", "de": "ilk", "tr": "ilk"}])");
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("Turkish"));
  EXPECT_EQ(VelkoLocalizer::Localize("first"), "İlk");
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("German"));
  EXPECT_EQ(VelkoLocalizer::Localize("first"), "Ilk");
}

TEST_F(LocalizerTest, BrokenDictionaryIsReportedWithItsFileAndLeavesKeysUntranslated) {
  WriteSettings();
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"([{"en": "retry", "de": "nochmal"})", "is not valid JSON"},
      {R"({"en": "retry", "de": "nochmal"})", "must hold a JSON array"},
      {"", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    // Only the dictionary changes between cases; the settings written above stay valid, so the
    // error must be about this file.
    WriteDictionary(c.json);
    plat::Log::ClearEntries();
    EXPECT_FALSE(VelkoLocalizationInitializer::Run("German")) << c.json;
    const std::string error = LastError();
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(DictionaryPath()), std::string::npos) << error;
    EXPECT_EQ(VelkoLocalizer::Localize("retry"), "retry");
    // A different warning from the one for a missing key: here there is no dictionary to search at
    // all.
    EXPECT_TRUE(Logged(LogLevel::Warning, "Json dosyası null"));
  }
}

TEST_F(LocalizerTest, LoadFailuresStopTheLoadWithTheirMessages) {
  struct Case {
    const char* name;
    // Receives the fixture as an argument and calls its write helpers from a lambda, which is why
    // those helpers are public.
    std::function<void(LocalizerTest&)> prepare;
    const char* device;
    const char* message;
  } cases[] = {
      {"no settings asset", [](LocalizerTest&) {}, "German", "Velko Localization settings not found"},
      {"settings asset not JSON",
       [](LocalizerTest& t) { t.WriteFile("localization/VelkoLocalizationSettings.json", "{Localize"); }, "German",
       "VelkoLocalizationSettings.json is not valid JSON"},
      {"settings value of the wrong type",
       [](LocalizerTest& t) {
         // A JSON array where the settings expect one text with commas.
         t.WriteFile("localization/VelkoLocalizationSettings.json", R"({"SupportedLanguages": ["en"]})");
       },
       "German", "\"SupportedLanguages\" has the wrong type"},
      {"dictionary file missing", [](LocalizerTest& t) { t.WriteSettings(); }, "German",
       "Velko localization file is not found"},
      {"no dictionary named",
       [](LocalizerTest& t) {
         t.WriteSettings("en,de", true, "en", "");
         t.WriteDictionary(kSmallDictionary);
       },
       "German", "Velko localization file is not found"},
      {"primary language compared as written",
       [](LocalizerTest& t) {
         // The supported list is lower-cased on reading but the primary language is not, so "EN"
         // doesn't match "en".
         t.WriteSettings("en,de", true, "EN");
         t.WriteDictionary(kSmallDictionary);
       },
       "German", "Primary language must be one of supported languages"},
      {"device language outside the supported list",
       [](LocalizerTest& t) {
         // "German" maps to "de", which this list lacks. The load stops there and doesn't fall
         // back to the primary language.
         t.WriteSettings("en,ja");
         t.WriteDictionary(kSmallDictionary);
       },
       "German", "Unsupported language \"de\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder and forgotten settings, otherwise files or values from
    // the case before would hide the failure.
    std::filesystem::remove_all(dir_ / "localization");
    std::filesystem::create_directories(dir_ / "localization");
    VelkoLocalizationSettings::Reset();
    plat::Log::ClearEntries();
    c.prepare(*this);
    EXPECT_FALSE(VelkoLocalizationInitializer::Run(c.device));
    EXPECT_NE(LastError().find(c.message), std::string::npos) << LastError();
    // A load that stopped part way must not count as loaded, and lookups give the plain key.
    EXPECT_FALSE(VelkoLocalizer::IsLoaded());
    EXPECT_EQ(VelkoLocalizer::Localize("retry"), "retry");
  }
}

TEST_F(LocalizerTest, MissingDictionaryMessageNamesTheFile) {
  WriteSettings();
  EXPECT_FALSE(VelkoLocalizationInitializer::Run("German"));
  // The message gives the full path with its ".json" ending, though the settings name the file
  // without it.
  EXPECT_NE(LastError().find(DictionaryPath()), std::string::npos) << LastError();
}

TEST_F(LocalizerTest, SwitchedOffLoadsNothingAndReturnsKeys) {
  WriteSettings("en,de", false);
  WriteDictionary(kSmallDictionary);
  // False here means that nothing was loaded, not that something went wrong: the check below finds
  // no error in the log.
  EXPECT_FALSE(VelkoLocalizationInitializer::Run("German"));
  EXPECT_EQ(VelkoLocalizer::GetCurrentLanguage(), "");
  EXPECT_EQ(VelkoLocalizer::Localize("hold to drive!"), "hold to drive!");
  EXPECT_TRUE(Logged(LogLevel::Warning, "Json dosyası null"));
  // The empty part matches any message, so this rules out errors of any wording.
  EXPECT_FALSE(Logged(LogLevel::Error, ""));
  // Switched off, even an unknown code is not an error.
  EXPECT_NO_THROW(VelkoLocalizer::SetCurrentLanguage("xx"));
}

TEST_F(LocalizerTest, SetCurrentLanguageRaisesOnlyForUnsupportedCodes) {
  WriteSettings(" EN , De ");
  // No dictionary has been loaded: the language is checked against the settings alone, whose list
  // " EN , De " reads as "en" and "de".
  EXPECT_NO_THROW(VelkoLocalizer::SetCurrentLanguage("de"));
  EXPECT_EQ(VelkoLocalizer::GetCurrentLanguage(), "de");
  // The list is normalised but the argument is not, so the upper-case form is refused.
  EXPECT_THROW(VelkoLocalizer::SetCurrentLanguage("DE"), LocalizationError);
  EXPECT_THROW(VelkoLocalizer::SetCurrentLanguage("ja"), LocalizationError);
  // A refused call leaves the current language as it was.
  EXPECT_EQ(VelkoLocalizer::GetCurrentLanguage(), "de");
}

TEST_F(LocalizerTest, AFailedReloadDropsTheEarlierDictionary) {
  WriteSettings();
  WriteDictionary(kSmallDictionary);
  ASSERT_TRUE(VelkoLocalizationInitializer::Run("German"));
  WriteDictionary("[{");
  // The cut-off JSON makes the second load fail. The lookup then gives "retry" and not "Nochmal",
  // so the texts of the first load are gone and not kept as a reserve.
  EXPECT_FALSE(VelkoLocalizationInitializer::Run("German"));
  EXPECT_EQ(VelkoLocalizer::Localize("retry"), "retry");
}

}  // namespace
