/*
 * Turns one ServiceConfig into the state of the process-wide services. The config is stored, the
 * data directory is created, the preference store and analytics log are opened, and then the
 * device and URL services get their settings. The directory comes first because both files are
 * placed in it. An empty data directory passes an empty path on, which keeps the preference store
 * in memory.
 */
#include "platform/services/services.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/device_info.h"
#include "platform/services/prefs_store.h"
#include "platform/services/url_opener.h"

namespace plat {
namespace {
ServiceConfig& CurrentConfig() {
  static ServiceConfig config;
  return config;
}
}  // namespace

void Services::Configure(const ServiceConfig& config) {
  CurrentConfig() = config;
  std::error_code ec;
  if (!config.dataDir.empty()) std::filesystem::create_directories(config.dataDir, ec);
  // A failure here is logged and configuration carries on with the remaining services.
  if (ec) Log::Error("Cannot create the data directory " + config.dataDir + ": " + ec.message());
  PrefStore::Instance().Open(config.dataDir.empty() ? std::string() : PrefsPath(config.dataDir));
  Analytics::Instance().Open(config.dataDir.empty() ? std::string()
                                                    : AnalyticsPath(config.dataDir));
  DeviceInfo::Instance().SetDataDir(config.dataDir);
  UrlOpener::Instance().SetHeadless(config.headless);
}

const ServiceConfig& Services::Config() { return CurrentConfig(); }

std::string Services::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value such as "data" is ignored and HOME is tried next.
  if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / "plimtor").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (std::filesystem::path(home) / ".local/share/plimtor").string();
  return "plimtor-data";
}

std::string Services::PrefsPath(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "prefs.db").string();
}

std::string Services::AnalyticsPath(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "analytics.jsonl").string();
}

}  // namespace plat
