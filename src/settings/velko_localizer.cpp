/*
 * Loads a dictionary of translated texts and answers lookups in the chosen language. Initialize
 * checks the settings, then hands the file's text to ParseDictionary and keeps the resulting map
 * in one static State. SetCurrentLanguage stores the language code beside it, and Localize needs
 * both to find a translation. The two setters touch different fields, so either may run first.
 * When the settings switch localization off, both return without changing the State.
 */
#include "settings/velko_localizer.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "settings/localization_error.h"
#include "settings/utf8_case.h"
#include "settings/velko_localization_settings.h"

namespace {

// The optional tells "nothing loaded" apart from a dictionary that was loaded but holds no texts;
// IsLoaded and the first warning in Localize depend on that difference.
struct State {
  std::string currentLanguage;
  std::optional<VelkoLocalizer::Texts> texts;
};

// A function-local static is built on the first call, so code running during static initialization
// of another source file can use it too.
State& state() {
  static State s;
  return s;
}

std::string ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LocalizationError("Velko localization file is not found: " + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string VelkoLocalizer::Localize(std::string_view text) {
  const State& s = state();
  if (!s.texts) {
    plat::Log::Warning("Json dosyası null");
    return std::string(text);
  }
  // The maps compare with std::less<>, so the string_view is searched for directly without
  // building a temporary string.
  const auto entry = s.texts->find(text);
  if (entry != s.texts->end()) {
    const auto translation = entry->second.find(s.currentLanguage);
    // An empty translation counts as missing, so the player sees the key instead of a blank label.
    if (translation != entry->second.end() && !translation->second.empty()) {
      return UpperFirstCharacter(translation->second, s.currentLanguage);
    }
  }
  plat::Log::Warning("Kelime karşılığı json'da bulunamadı: " + std::string(text));
  return std::string(text);
}

void VelkoLocalizer::SetCurrentLanguage(std::string_view language) {
  const VelkoLocalizationSettings& settings = VelkoLocalizationSettings::Instance();
  if (!settings.Localize) return;
  if (!settings.IsSupported(language)) {
    throw LocalizationError("Unsupported language \"" + std::string(language) + "\" (not in SupportedLanguages of " +
                            settings.assetFile + ")");
  }
  state().currentLanguage = std::string(language);
}

const std::string& VelkoLocalizer::GetCurrentLanguage() { return state().currentLanguage; }

void VelkoLocalizer::Initialize() {
  const VelkoLocalizationSettings& settings = VelkoLocalizationSettings::Instance();
  if (!settings.Localize) return;
  // Dropped before the checks that can throw, so after a failure IsLoaded is false and Localize
  // returns its keys instead of texts from an earlier load.
  state().texts.reset();
  const std::string file = settings.DictionaryFile();
  if (file.empty()) {
    throw LocalizationError("Velko localization file is not found (no Dictionary in " + settings.assetFile + ")");
  }
  const std::vector<std::string> supported = settings.GetSupportedLanguages();
  if (std::find(supported.begin(), supported.end(), settings.PrimaryLanguage) == supported.end()) {
    throw LocalizationError("Primary language must be one of supported languages (\"" + settings.PrimaryLanguage +
                            "\" in " + settings.assetFile + ")");
  }
  // The state is assigned only once reading and parsing have both succeeded, so a half-read
  // dictionary is never visible.
  state().texts = ParseDictionary(ReadWholeFile(file), settings.PrimaryLanguage, supported, file);
}

VelkoLocalizer::Texts VelkoLocalizer::ParseDictionary(std::string_view json, std::string_view primaryLanguage,
                                                      const std::vector<std::string>& supportedLanguages,
                                                      const std::string& file) {
  nlohmann::json entries;
  try {
    // Parser errors are rethrown as LocalizationError, so a caller has one exception type to catch
    // for a bad file.
    entries = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw LocalizationError("Velko localization file " + file + " is not valid JSON: " + e.what());
  }
  if (!entries.is_array()) {
    throw LocalizationError("Velko localization file " + file + " must hold a JSON array of texts");
  }
  Texts texts;
  for (size_t i = 0; i < entries.size(); ++i) {
    const nlohmann::json& entry = entries[i];
    if (!entry.is_object()) {
      plat::Log::Warning("Velko localization file " + file + ": entry " + std::to_string(i) +
                         " is not an object; skipped");
      continue;
    }
    const auto primary = entry.find(std::string(primaryLanguage));
    // Without a primary text there is no key to file the entry under, so it is passed over without
    // a warning.
    if (primary == entry.end() || !primary->is_string()) continue;
    const std::string key = primary->get<std::string>();
    if (texts.count(key)) continue;  // the first entry of a key counts
    auto& languages = texts[key];
    for (const std::string& code : supportedLanguages) {
      const auto value = entry.find(code);
      if (value == entry.end()) continue;
      if (!value->is_string()) {
        plat::Log::Warning("Velko localization file " + file + ": \"" + code + "\" of \"" + key +
                           "\" is not a string; ignored");
        continue;
      }
      languages[code] = value->get<std::string>();
    }
    // Written last, so the primary language maps to the key itself even if its code is absent from
    // the supported list. With "en" as primary, {"en": "Play", "fr": "Jouer"} becomes "Play" ->
    // {en: "Play", fr: "Jouer"}.
    languages[std::string(primaryLanguage)] = key;
  }
  return texts;
}

bool VelkoLocalizer::IsLoaded() { return state().texts.has_value(); }

const VelkoLocalizer::Texts& VelkoLocalizer::texts() {
  // A static empty map gives callers a valid reference when nothing is loaded. A reference to the
  // loaded map does not outlive the next Initialize or Reset.
  static const Texts empty;
  return state().texts ? *state().texts : empty;
}

void VelkoLocalizer::Reset() {
  state().currentLanguage.clear();
  state().texts.reset();
}
