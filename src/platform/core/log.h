#pragma once
// The engine log. Every warning and error is kept for the state dump and, when a log file is
// set, appended there; messages about one scene object carry its name in brackets first.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // "[objectName] message"
  static void Warning(std::string_view objectName, std::string_view message);
  static void Error(std::string_view objectName, std::string_view message);

  static void Write(LogLevel level, std::string_view message);

  // The recent warnings and errors of this run, in order (the last kKeptRecords; the log file
  // keeps them all); DroppedEntries() counts the older ones.
  static const std::vector<LogEntry>& Entries();
  static size_t DroppedEntries();
  static void ClearEntries();
  // Appends to this file from now on (the engine log in the data directory); empty closes it.
  static void SetFile(const std::string& path);
  // Info lines go to stderr only when verbose; warnings and errors always do.
  static void SetVerbose(bool verbose);
  static void SetEcho(bool echo);
  static const char* LevelName(LogLevel level);
};

}  // namespace plat
