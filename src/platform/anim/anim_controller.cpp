/*
 * Loads named animation states from JSON files under a content folder and shares each result by
 * resource path. Load tries the cache first, then checks the path, parses the file and lets
 * FromJson build the controller. Only successes are cached, so a failed path is tried and logged
 * again on the next call. The folder and the cache are process-wide, and changing the folder
 * empties the cache.
 */
#include "platform/anim/anim_controller.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace plat {
namespace {
#ifdef PLIMTOR_SOURCE_DIR
std::string g_contentDir = std::string(PLIMTOR_SOURCE_DIR) + "/content";
#else
std::string g_contentDir = "content";
#endif

std::map<std::string, AnimControllerPtr>& Cache() {
  static std::map<std::string, AnimControllerPtr> cache;
  return cache;
}

// Resource paths are relative and stay inside the content folder.
bool SafeResourcePath(const std::string& path) {
  // Backslashes are refused outright because the split below knows only '/', while some platforms
  // also accept '\' as a separator.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // The <= catches a trailing slash: for "a/" start becomes 2, equal to the size, and the empty
  // last part is refused.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

const AnimClip* AnimController::Find(std::string_view stateName) const {
  for (const AnimClip& s : states) {
    // The pointer leads into states, so changing that vector can leave it dangling.
    if (s.name == stateName) return &s;
  }
  return nullptr;
}

AnimControllerPtr AnimController::FromJson(const nlohmann::json& json, const std::string& where) {
  // The JSON accessors throw on wrong types, such as a "default" that is a number; the catch turns
  // that into a warning and null.
  try {
    if (!json.is_object() || !json.contains("states") || !json["states"].is_object()) {
      Log::Warning(where + ": an animation file needs a \"states\" object");
      return nullptr;
    }
    auto controller = std::make_shared<AnimController>();
    controller->path = where;
    for (const auto& [name, body] : json["states"].items()) {
      auto clip = AnimClip::FromJson(name, body, where);
      // One malformed state rejects the whole file.
      if (!clip) return nullptr;
      controller->states.push_back(std::move(*clip));
    }
    if (json.contains("default")) {
      controller->defaultState = json["default"].get<std::string>();
      if (!controller->Find(controller->defaultState)) {
        Log::Warning(where + ": default state '" + controller->defaultState + "' does not exist");
        return nullptr;
      }
    } else if (!controller->states.empty()) {
      // nlohmann::json keeps object keys sorted, so this is the first name in sort order, not in
      // the file: "walk" written before "idle" still gives "idle".
      controller->defaultState = controller->states.front().name;
    }
    return controller;
  } catch (const nlohmann::json::exception& e) {
    Log::Warning(where + ": " + e.what());
    return nullptr;
  }
}

AnimControllerPtr AnimController::Load(const std::string& resourcePath) {
  auto& cache = Cache();
  // A hit never touches the disk, so an edited file shows only after ClearCache.
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  if (!SafeResourcePath(resourcePath)) {
    Log::Warning("animation path '" + resourcePath + "' is not a resource path");
    return nullptr;
  }
  const std::string file = g_contentDir + "/" + resourcePath + ".json";
  std::ifstream in(file);
  if (!in) {
    Log::Warning("no animation file " + file);
    return nullptr;
  }
  // The false turns off parse exceptions; broken input comes back as a discarded value instead.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    Log::Warning(file + ": not valid JSON");
    return nullptr;
  }
  AnimControllerPtr controller = FromJson(json, resourcePath);
  if (controller) cache[resourcePath] = controller;
  return controller;
}

// Controllers already handed out live on through their shared pointers.
void AnimController::ClearCache() { Cache().clear(); }

void AnimController::SetContentDir(std::string dir) {
  g_contentDir = std::move(dir);
  // Cache keys hold no folder, so old entries would otherwise answer for the same path in the new
  // one.
  ClearCache();
}

const std::string& AnimController::ContentDir() { return g_contentDir; }

}  // namespace plat
