#pragma once
// The localizer's stored settings asset: whether localization is on, the language whose texts
// are the lookup keys, the supported language codes and the dictionary file. It is a JSON file
// under the content folder:
//
//   {"Localize": true, "PrimaryLanguage": "en",
//    "SupportedLanguages": "en,fr,de,...", "Dictionary": "localization/VelkoLocalization"}
//
// "Dictionary" names the dictionary like a resource path (the file's path under the content
// folder without ".json"); empty or absent means there is none.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class VelkoLocalizationSettings {
 public:
  static constexpr const char* kResourcePath = "localization/VelkoLocalizationSettings";

  bool Localize = true;
  std::string PrimaryLanguage = "en";
  std::string SupportedLanguages;
  std::string Dictionary;

  // The file the asset was read from (for messages).
  std::string assetFile;

  // The asset, read from the content folder on first use and kept. Raises LocalizationError
  // when it is missing or unreadable (the only place besides the localizer's load that may).
  static VelkoLocalizationSettings& Instance();
  // Forgets the kept asset; the next Instance() reads it again.
  static void Reset();

  // Builds the settings from the asset's JSON; raises LocalizationError naming `file` when a
  // value has the wrong type.
  static VelkoLocalizationSettings FromJson(const nlohmann::json& asset, const std::string& file);

  // The supported codes: split at commas, empty pieces dropped, each lower-cased and trimmed.
  std::vector<std::string> GetSupportedLanguages() const;
  bool IsSupported(std::string_view code) const;
  // The dictionary's file path, or empty when no dictionary is named.
  std::string DictionaryFile() const;
};

// The splitting rule of SupportedLanguages, on its own.
std::vector<std::string> SplitLanguageList(std::string_view list);
