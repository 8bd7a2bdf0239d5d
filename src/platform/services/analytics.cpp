/*
 * Records progression events as JSON, both in a bounded in-memory list and, while a log is open,
 * as lines in a file. AddProgressionEvent() builds the line with FormatLine(), parses it back for
 * the list and then writes it out. Without Open() or after Close() events still reach memory, so
 * the file is optional.
 */
#include "platform/services/analytics.h"

#include <filesystem>
#include <system_error>

#include "platform/core/bounded_history.h"
#include "platform/core/log.h"

namespace plat {

Analytics::~Analytics() { Close(); }

Analytics& Analytics::Instance() {
  static Analytics analytics;
  return analytics;
}

bool Analytics::Open(const std::string& path) {
  // Closing first means that an empty path or a failed open leaves no file in use.
  Close();
  if (path.empty()) return true;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The result in ec is not checked, because a folder that could not be made shows up as a failing
  // fopen below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    Log::Error("Cannot open the analytics log " + path + "; events are kept in memory only");
    return false;
  }
  path_ = path;
  return true;
}

void Analytics::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

const char* Analytics::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Start";
}

std::string Analytics::FormatLine(ProgressionStatus status, std::string_view name1,
                                  std::string_view name2) {
  nlohmann::ordered_json line;
  line["status"] = StatusName(status);
  line["name1"] = std::string(name1);
  line["name2"] = std::string(name2);
  // Names come from scene data; a stray invalid byte must not stop the log.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::AddProgressionEvent(ProgressionStatus status, std::string_view name1,
                                    std::string_view name2) {
  const std::string line = FormatLine(status, name1, name2);
  // The dump holds the same (sanitised) text the log file does.
  events_.push_back(nlohmann::json::parse(line));
  KeepRecent(events_, droppedEvents_);
  if (!file_) return;
  // A failure leaves file_ open, so the next event tries again.
  if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) {
    Log::Error("Cannot write to the analytics log " + path_);
  }
}

}  // namespace plat
