/*
 * Swaps the process-wide content folder for an empty temporary one and clears the static settings,
 * texts and log, then undoes this after the test. A test writes its files after SetUp and before
 * the load it wants to check, since the load reads what is on disk at that moment. The log helpers
 * then tell what the load or a lookup reported.
 */
#pragma once
// A content folder of its own for localizer tests: writes the settings asset and the
// dictionary there and points the resource system at it for the test's duration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "settings/velko_localization_settings.h"
#include "settings/velko_localizer.h"

class LocalizationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedContentDir_ = plat::Resources::ContentDir();
    // The process id keeps test processes that run side by side apart, and the test name separates
    // tests within one process.
    dir_ = std::filesystem::temp_directory_path() /
           ("plimtor-loc-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same id and name may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "localization");
    plat::Resources::SetContentDir(dir_.string());
    VelkoLocalizationSettings::Reset();
    VelkoLocalizer::Reset();
    plat::Log::ClearEntries();
  }
  void TearDown() override {
    plat::Resources::SetContentDir(savedContentDir_);
    VelkoLocalizationSettings::Reset();
    VelkoLocalizer::Reset();
    std::filesystem::remove_all(dir_);
  }


 public:
  // Used by table cases that prepare the folder.
  void WriteFile(const std::string& relative, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load reads it. Writing again replaces the earlier text.
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  void WriteSettings(const std::string& supported = "en,de,ja,tr", bool localize = true,
                     const std::string& primary = "en",
                     const std::string& dictionary = "localization/Dictionary") {
    // The values are pasted in without escaping, so they must not hold quotes or backslashes. The
    // dictionary is named without its ".json" ending.
    WriteFile("localization/VelkoLocalizationSettings.json",
              std::string("{\"Localize\": ") + (localize ? "true" : "false") + ", \"PrimaryLanguage\": \"" + primary +
                  "\", \"SupportedLanguages\": \"" + supported + "\", \"Dictionary\": \"" + dictionary + "\"}");
  }
  void WriteDictionary(const std::string& json) { WriteFile("localization/Dictionary.json", json); }
  std::string DictionaryPath() const { return (dir_ / "localization/Dictionary.json").string(); }

 protected:
  // Matches part of a message; an empty part matches any message of that level.
  static bool Logged(plat::LogLevel level, const std::string& part) {
    for (const auto& e : plat::Log::Entries()) {
      if (e.level == level && e.message.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Searches from the newest entry back and gives an empty text when no error was logged.
  static std::string LastError() {
    for (auto it = plat::Log::Entries().rbegin(); it != plat::Log::Entries().rend(); ++it) {
      if (it->level == plat::LogLevel::Error) return it->message;
    }
    return "";
  }

  std::filesystem::path dir_;

 private:
  std::string savedContentDir_;
};
