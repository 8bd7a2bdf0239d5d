#pragma once
// The game's text lookup: every visible text is looked up by its English wording in a
// dictionary read once when the game scene opens. Class-wide state, no instance.
//
// Only SetCurrentLanguage and Initialize raise errors (LocalizationError), and only while the
// game scene starts; VelkoLocalizationInitializer catches them. Lookups never raise: without a
// dictionary, or for a key or translation it lacks, they log a warning and return the key.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class VelkoLocalizer {
 public:
  // key (primary-language text) -> language code -> text
  using Texts = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

  // The text of `text` in the current language, its first letter upper-cased.
  static std::string Localize(std::string_view text);

  // Raises "Unsupported language" for a code outside the supported list; does nothing while
  // localization is switched off in the settings.
  static void SetCurrentLanguage(std::string_view language);
  static const std::string& GetCurrentLanguage();

  // Reads the dictionary named by the settings; raises when it is missing or unreadable or the
  // primary language is not supported. On failure the previous dictionary is dropped.
  static void Initialize();

  static bool IsLoaded();
  static const Texts& texts();
  // Forgets the language and the dictionary (a fresh start of the game scene, tests).
  static void Reset();

  // The dictionary's texts from its JSON text, under the given primary and supported codes.
  // Raises LocalizationError naming `file` when the text is not a JSON array.
  static Texts ParseDictionary(std::string_view json, std::string_view primaryLanguage,
                               const std::vector<std::string>& supportedLanguages,
                               const std::string& file);
};

// The lookup under the name the rest of the game uses.
inline std::string LocalizedText(std::string_view key) { return VelkoLocalizer::Localize(key); }
