#pragma once
// The progression analytics sink: one event per level start, completion or failure. Each event
// is appended as one JSON line to the analytics log in the data directory (flushed at once, so
// a crash keeps every event reported before it) and kept in memory for the state dump.
#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace plat {

enum class ProgressionStatus { Start, Complete, Fail };

class Analytics {
 public:
  Analytics() = default;
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // The sink the game uses.
  static Analytics& Instance();

  // Appends to `path` from now on (creating its folder); an empty path stops writing a file.
  bool Open(const std::string& path);
  void Close();

  void AddProgressionEvent(ProgressionStatus status, std::string_view name1,
                           std::string_view name2);

  // The recent events of this run (the last kKeptRecords; the log file keeps them all):
  // [{"status": ..., "name1": ..., "name2": ...}, ...]. DroppedEvents() counts the older ones.
  const nlohmann::json& Events() const { return events_; }
  size_t DroppedEvents() const { return droppedEvents_; }
  void ClearEvents() {
    events_ = nlohmann::json::array();
    droppedEvents_ = 0;
  }

  static const char* StatusName(ProgressionStatus status);
  // The log line of one event, without its line break; keys in the order status, name1, name2.
  static std::string FormatLine(ProgressionStatus status, std::string_view name1,
                                std::string_view name2);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  nlohmann::json events_ = nlohmann::json::array();
  size_t droppedEvents_ = 0;
};

}  // namespace plat
