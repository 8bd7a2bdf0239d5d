/*
 * Checks a URL against a short list of schemes, records it, and hands it to an external program
 * unless the run is headless. Open is the path through it all: IsAllowed decides, BuildArgv forms
 * the arguments, and Spawn starts the process and leaves the wait for its end to a detached
 * thread.
 */
#include "platform/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace plat {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only `text` is lowered, so `prefix` must be lower case already. The cast matters because
    // tolower is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// A refused URL is shown in the log without its control characters, so it cannot forge lines.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

UrlOpener& UrlOpener::Instance() {
  static UrlOpener opener;
  return opener;
}

bool UrlOpener::IsAllowed(std::string_view url) {
  // A leading '-' could be taken for an option by the program that is started.
  if (url.empty() || url.front() == '-') return false;
  const bool controlCharacter = std::any_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  if (controlCharacter) return false;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  }
  return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

std::vector<std::string> UrlOpener::BuildArgv(std::string_view url) const {
  return {program_, std::string(url)};
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Warning("Refused to open the URL \"" + Printable(url) +
                 "\": only http, https and mailto links are opened");
    return false;
  }
  opened_.emplace_back(url);
  if (headless_) return true;
  return Spawn(BuildArgv(url));
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers refer to the strings in `argv`, which must stay alive until the spawn call
  // returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  // posix_spawnp returns the error number itself, so strerror gets `rc` and not errno.
  if (rc != 0) {
    Log::Warning("Cannot start " + argv[0] + " to open a URL: " + std::strerror(rc));
    return false;
  }
  // The opener hands the URL on and exits; reap it off the main thread.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace plat
