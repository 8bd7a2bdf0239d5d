#pragma once
// Runs a scenario (--script FILE) step by step between frames. See docs/automation.md.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class ScriptRunner {
 public:
  enum class Status { Running, Finished, Failed };

  // Reads and checks the file; false with a message naming the culprit.
  bool Load(const std::string& path, std::string& error);
  bool LoadJson(const nlohmann::json& script, const std::string& name, std::string& error);

  // The top-level "ads" settings, applied before the first frame (null when absent).
  const nlohmann::json& adsSettings() const { return ads_; }

  // Runs every step that is due now. Call once before the first frame and after every frame.
  Status Advance();
  const std::string& failure() const { return failure_; }
  size_t currentStep() const { return index_; }

 private:
  enum class Progress { Done, Waiting, Failed };
  Progress Run(const nlohmann::json& step);
  Progress Fail(std::string message);
  Progress Wait(double target, bool realtime);
  Progress Until(const nlohmann::json& step);
  Progress Call(const nlohmann::json& step);
  Progress SetPrefs(const nlohmann::json& prefs);

  std::string name_;
  nlohmann::json ads_;
  std::vector<nlohmann::json> steps_;
  size_t index_ = 0;
  bool stepStarted_ = false;
  double stepStart_ = 0;
  std::string failure_;
};

}  // namespace app
