#pragma once
// What the game asks about the device: memory size, screen size, language, a unique identifier
// and the application identifier. The command line may override memory and language.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class DeviceInfo {
 public:
  // The device the game runs on.
  static DeviceInfo& Instance();

  // Total system memory in megabytes: the override when set, else /proc/meminfo's MemTotal
  // (1024 when it cannot be read, logged).
  int SystemMemoryMB() const;
  void SetMemoryOverrideMB(std::optional<int> megabytes) { memoryOverrideMB_ = megabytes; }

  // Set by the renderer (or the headless run's configured size).
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  // The device language by its English name ("English", "German", "Chinese (Simplified)"...):
  // the override when set, else from LC_ALL, LC_MESSAGES or LANG; unknown gives "English".
  std::string Language() const;
  // Takes a language name in any letter case; an unknown name is logged and reads "English".
  void SetLanguageOverride(std::optional<std::string> name);
  // "de_DE.UTF-8" -> "German", "zh_TW" -> "Chinese (Traditional)", "C" -> "English".
  static std::string LanguageFromLocale(std::string_view locale);
  // The canonical spelling of a known language name, or empty.
  static std::string CanonicalLanguageName(std::string_view name);

  // Where the identifier file lives; set by the app before the identifier is first read.
  void SetDataDir(const std::string& dir);
  // 32 lower-case hex digits, made once from /dev/urandom and kept in "<data dir>/device-id".
  // Without a data directory it lasts for this process only.
  const std::string& UniqueIdentifier();

  const std::string& ApplicationIdentifier() const { return applicationId_; }
  void SetApplicationIdentifier(std::string id) { applicationId_ = std::move(id); }

 private:
  std::optional<int> memoryOverrideMB_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  std::optional<std::string> languageOverride_;
  std::string dataDir_;
  std::string uniqueId_;
  std::string applicationId_ = "com.plimtor.game";
};

// 2 * bytes lower-case hex digits from the system's random source.
std::string RandomHex(size_t bytes);

}  // namespace plat
