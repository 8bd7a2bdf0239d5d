#pragma once
// Opens a web page or a mail message in the desktop's handler. The URL is handed to the opener
// program as one argument of a spawned process, never through a shell, and only http, https
// and mailto URLs are accepted. Headless runs record the URL instead of opening it.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class UrlOpener {
 public:
  // The opener the game uses.
  static UrlOpener& Instance();

  void SetHeadless(bool headless) { headless_ = headless; }
  bool IsHeadless() const { return headless_; }
  // The program started with the URL (looked up on PATH); "xdg-open" unless changed.
  void SetProgram(std::string program) { program_ = std::move(program); }

  // Returns whether the URL was accepted (opened, or recorded when headless). A refused URL
  // is logged.
  bool Open(std::string_view url);

  // Every accepted URL of this run, in order.
  const std::vector<std::string>& Opened() const { return opened_; }
  void ClearOpened() { opened_.clear(); }

  // http://, https:// or mailto:, without control characters, not starting with '-'.
  static bool IsAllowed(std::string_view url);
  // The argument vector the opener is started with: exactly {program, url}.
  std::vector<std::string> BuildArgv(std::string_view url) const;

 private:
  bool Spawn(const std::vector<std::string>& argv);

  bool headless_ = false;
  std::string program_ = "xdg-open";
  std::vector<std::string> opened_;
};

}  // namespace plat
