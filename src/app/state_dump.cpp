#include "app/state_dump.h"

#include <cmath>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/screen.h"
#include "platform/services/ads_service.h"
#include "platform/services/analytics.h"
#include "platform/services/automation.h"
#include "platform/services/haptics.h"
#include "platform/services/prefs_store.h"

namespace app {
namespace {
using Json = nlohmann::json;

// Floats are written with six decimals at most, so dumps read well and compare stably.
void RoundFloats(Json& j) {
  if (j.is_number_float()) {
    double v = j.get<double>();
    if (!std::isfinite(v)) {
      j = nullptr;
      return;
    }
    double r = std::round(v * 1e6) / 1e6;
    j = r == 0.0 ? 0.0 : r;  // no "-0.0"
  } else if (j.is_array() || j.is_object()) {
    for (auto& e : j) RoundFloats(e);
  }
}

Json Section(const std::string& name, Json fallback) {
  auto s = plat::Automation::DumpSection(name);
  return s ? *s : fallback;
}

Json LogEntries() {
  Json list = Json::array();
  for (const auto& e : plat::Log::Entries()) {
    list.push_back({{"level", plat::Log::LevelName(e.level)}, {"message", e.message}});
  }
  return list;
}
}  // namespace

Json BuildStateDump() {
  Json d = Json::object();
  d["frame"] = plat::Time::frameCount();
  d["time"] = plat::Time::timeAsDouble();
  d["unscaled_time"] = plat::Time::unscaledTimeAsDouble();
  d["time_scale"] = double(plat::Time::timeScale());
  // The size the interface and the cameras are laid out for, in the pixels of the layout's
  // rectangles and of a script's finger points: a window's own size (or the resolution set in
  // it), the reference size headless.
  d["screen_size"] = Json::array({plat::Screen::width(), plat::Screen::height()});
  d["prefs"] = plat::PrefStore::Instance().Entries();
  d["screens"] = Section("screens", Json::array());
  d["level"] = Section("level", nullptr);
  d["car"] = Section("car", nullptr);
  d["camera"] = Section("camera", nullptr);
  d["ending"] = Section("ending", nullptr);
  d["economy"] = Section("economy", nullptr);
  d["damage"] = Section("damage", nullptr);
  d["obstacles"] = Section("obstacles", nullptr);
  d["texts"] = Section("texts", Json::object());
  d["icons"] = Section("icons", Json::object());
  d["layout"] = Section("layout", Json::array());
  d["bonus"] = Section("bonus", nullptr);
  d["nitro"] = Section("nitro", nullptr);
  d["followers"] = Section("followers", Json::array());
  d["analytics"] = plat::Analytics::Instance().Events();
  d["ads"] = plat::AdsService::Instance().Calls();
  d["haptics"] = plat::Haptics::Instance().Calls();
  d["audio"] = Section("audio", nullptr);
  d["menu_pages"] = Section("menu_pages", nullptr);
  d["world_labels"] = Section("world_labels", nullptr);
  d["memory"] = Section("memory", nullptr);
  d["log"] = LogEntries();
  // Long runs keep only the recent records of each list; these count the older ones.
  d["dropped"] = {{"ads", plat::AdsService::Instance().DroppedCalls()},
                  {"analytics", plat::Analytics::Instance().DroppedEvents()},
                  {"haptics", plat::Haptics::Instance().DroppedCalls()},
                  {"log", plat::Log::DroppedEntries()}};
  RoundFloats(d);
  return d;
}

bool WriteStateDump(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    plat::Log::Error("Cannot write the state dump to " + path);
    return false;
  }
  out << BuildStateDump().dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  return bool(out);
}

}  // namespace app
