/*
 * Checks what the game can ask about its device: language, memory, screen size and identifiers.
 * The language comes from an override or else from the locale variables, and memory comes from the
 * system unless overridden. The unique identifier is made on first use and kept in a file in the
 * data directory, so a later object finds it again. Environment variables belong to the whole
 * process, so the test that changes them also restores them.
 */
#include "platform/services/device_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace plat {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(DeviceInfoTest, LocalesMapToEnglishLanguageNames) {
  // Encoding and region are dropped, except for Chinese, where the script or the region picks the
  // variant; zh with neither gives plain "Chinese". Underscore and hyphen both separate the parts.
  // Empty, C, POSIX and unknown languages give English.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "German"},
      {"ja_JP.UTF-8", "Japanese"},
      {"ro_RO", "Romanian"},
      {"ko_KR.eucKR", "Korean"},
      {"pt_BR", "Portuguese"},
      {"zh_CN.UTF-8", "Chinese (Simplified)"},
      {"zh_SG", "Chinese (Simplified)"},
      {"zh-Hans", "Chinese (Simplified)"},
      {"zh_TW.Big5", "Chinese (Traditional)"},
      {"zh_HK", "Chinese (Traditional)"},
      {"zh-Hant-CN", "Chinese (Traditional)"},  // the script wins over the region
      {"zh", "Chinese"},
      {"sr_RS@latin", "Serbo-Croatian"},
      {"nb_NO", "Norwegian"},
      {"en_GB.UTF-8", "English"},
      {"C", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"xx_YY", "English"},
  };
  for (const auto& [locale, name] : cases) {
    EXPECT_EQ(DeviceInfo::LanguageFromLocale(locale), name) << locale;
  }
}

// Remembers a variable when built and puts it back when destroyed, so later tests see the
// environment they would have had.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    if (value) saved_ = value;
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, not left as an empty string.
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }
  void Set(const char* value) { setenv(name_, value, 1); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the literals used below do.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DeviceInfoTest, LanguageFollowsLocaleVariablesInPrecedence) {
  ScopedEnv all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
  DeviceInfo info;
  // An empty variable counts as unset, so the choice passes from LC_ALL to LC_MESSAGES and at last
  // to LANG. One DeviceInfo follows each change, so the variables are read anew for each answer.
  all.Set("");
  messages.Set("fr_FR.UTF-8");
  lang.Set("de_DE.UTF-8");
  EXPECT_EQ(info.Language(), "French");
  all.Set("ja_JP.UTF-8");
  EXPECT_EQ(info.Language(), "Japanese");
  all.Set("");
  messages.Set("");
  EXPECT_EQ(info.Language(), "German");
}

TEST(DeviceInfoTest, LanguageOverrideIsCanonicalisedAndUnknownIsEnglish) {
  Log::SetEcho(false);
  Log::ClearEntries();
  DeviceInfo info;
  // Case is ignored in the override, and the answer has the standard spelling.
  info.SetLanguageOverride("german");
  EXPECT_EQ(info.Language(), "German");
  info.SetLanguageOverride("chinese (simplified)");
  EXPECT_EQ(info.Language(), "Chinese (Simplified)");
  info.SetLanguageOverride("Romanian");
  EXPECT_EQ(info.Language(), "Romanian");
  EXPECT_TRUE(Log::Entries().empty());
  // An unknown name is no error for the caller: it is logged once and the language becomes
  // English.
  info.SetLanguageOverride("Klingon");
  EXPECT_EQ(info.Language(), "English");
  EXPECT_EQ(Log::Entries().size(), 1u);
  Log::SetEcho(true);
}

TEST(DeviceInfoTest, MemoryComesFromTheSystemUnlessOverridden) {
  DeviceInfo info;
  EXPECT_GT(info.SystemMemoryMB(), 64);
  info.SetMemoryOverrideMB(2048);
  EXPECT_EQ(info.SystemMemoryMB(), 2048);
  // Passing nullopt takes the override away, and the system's own figure returns.
  info.SetMemoryOverrideMB(std::nullopt);
  EXPECT_NE(info.SystemMemoryMB(), 2048);
}

TEST(DeviceInfoTest, ScreenSizeIsWhatTheRendererSet) {
  DeviceInfo info;
  info.SetScreenSize(720, 1280);
  EXPECT_EQ(info.ScreenWidth(), 720);
  EXPECT_EQ(info.ScreenHeight(), 1280);
}

TEST(DeviceInfoTest, UniqueIdentifierIsMadeOnceAndKept) {
  TempDir dir;
  const std::string dataDir = dir / "data";
  std::string first;
  {
    DeviceInfo info;
    info.SetDataDir(dataDir);
    // Kept outside the inner scope, so it can be compared after this object is gone. The later
    // object can then know it only from the file.
    first = info.UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
    EXPECT_EQ(info.UniqueIdentifier(), first);
  }
  DeviceInfo later;  // the next run
  later.SetDataDir(dataDir);
  EXPECT_EQ(later.UniqueIdentifier(), first);
  EXPECT_EQ(ReadFile(dataDir + "/device-id"), first + "\n");

  // A second data directory gives another identifier, so it cannot be derived from the machine
  // alone.
  DeviceInfo elsewhere;
  elsewhere.SetDataDir(dir / "other");
  EXPECT_NE(elsewhere.UniqueIdentifier(), first);
}

TEST(DeviceInfoTest, DamagedIdentifierFileIsReplaced) {
  TempDir dir;
  // This text is not 32 lower-case hex digits, so it is not accepted; a new identifier is made and
  // written over it.
  WriteFile(dir / "device-id", "not-an-id");
  Log::SetEcho(false);
  DeviceInfo info;
  info.SetDataDir(dir.path().string());
  const std::string id = info.UniqueIdentifier();
  Log::SetEcho(true);
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(ReadFile(dir / "device-id"), id + "\n");
}

TEST(DeviceInfoTest, ApplicationIdentifierIsASetting) {
  DeviceInfo info;
  EXPECT_EQ(info.ApplicationIdentifier(), "com.plimtor.game");
  info.SetApplicationIdentifier("com.example.other");
  EXPECT_EQ(info.ApplicationIdentifier(), "com.example.other");
}

}  // namespace
}  // namespace plat
