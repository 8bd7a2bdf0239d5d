/*
 * Delivers a message to up to three places: an in-memory history, stderr and a file. The level and
 * object-name overloads all end in Write, which holds one mutex for the whole delivery, so that
 * messages from several threads reach the history and the file in the same order. The shared state
 * is built on first use, so logging also works from static initialisers.
 */
#include "platform/core/log.h"

#include "platform/core/bounded_history.h"

#include <mutex>

namespace plat {
namespace {
struct LogState {
  std::mutex mutex;
  std::vector<LogEntry> entries;
  size_t droppedEntries = 0;
  FILE* file = nullptr;
  bool verbose = false;
  bool echo = true;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Info lines skip the history, so they cannot push warnings and errors out of it.
  if (level != LogLevel::Info) {
    s.entries.push_back({level, std::string(message)});
    KeepRecent(s.entries, s.droppedEntries);
  }
  if (s.echo && (level != LogLevel::Info || s.verbose)) {
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s: %.*s\n", LevelName(level), int(message.size()), message.data());
    // Flushing per message keeps the last lines in the file if the process crashes.
    std::fflush(s.file);
  }
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Warning(std::string_view objectName, std::string_view m) {
  Write(LogLevel::Warning, "[" + std::string(objectName) + "] " + std::string(m));
}
void Log::Error(std::string_view objectName, std::string_view m) {
  Write(LogLevel::Error, "[" + std::string(objectName) + "] " + std::string(m));
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }
size_t Log::DroppedEntries() { return State().droppedEntries; }
void Log::ClearEntries() {
  std::lock_guard lock(State().mutex);
  State().entries.clear();
  State().droppedEntries = 0;
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // After a failed open the file is null, and Write skips it.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetVerbose(bool v) { State().verbose = v; }
void Log::SetEcho(bool e) { State().echo = e; }

}  // namespace plat
