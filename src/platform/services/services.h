#pragma once
// Configures the process-wide services the game calls (preference store, analytics sink,
// device information, URL opener) for one run: where their files live and whether the run is
// headless. The app calls Configure once at start-up, before the game scene loads.
#include <string>

namespace plat {

struct ServiceConfig {
  std::string dataDir;    // the preference store, analytics log and device identifier live here
  bool headless = false;  // URLs are recorded, not opened
};

class Services {
 public:
  // Creates the data directory and opens "<dataDir>/prefs.db" and "<dataDir>/analytics.jsonl".
  static void Configure(const ServiceConfig& config);
  static const ServiceConfig& Config();

  // $XDG_DATA_HOME/plimtor, else ~/.local/share/plimtor, else ./plimtor-data.
  static std::string DefaultDataDir();
  static std::string PrefsPath(const std::string& dataDir);
  static std::string AnalyticsPath(const std::string& dataDir);
};

}  // namespace plat
