#pragma once
// What the automation interface (scripts, state dumps, the autoplay bot) needs from subsystems
// that the engine layer cannot know: dump sections, named script conditions and the input and
// interface actions a script performs. Subsystems register here; the app reads.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace plat {

class Automation {
 public:
  using Json = nlohmann::json;

  // A dump section ("level", "car", "camera", "screens", "texts", ...). Absent sections are
  // written as null or an empty list by the dump itself.
  static void SetDumpSection(const std::string& name, std::function<Json()> provider);
  static std::optional<Json> DumpSection(const std::string& name);

  // A script condition for `until`: "level_complete", "screen" (with its argument "3"), ...
  static void SetCondition(const std::string& name, std::function<bool(std::string_view arg)> test);
  static bool HasCondition(const std::string& name);
  static bool TestCondition(const std::string& name, std::string_view arg);

  // Input and interface actions.
  struct Actions {
    std::function<void(int)> setFingers;            // fingers held on the screen
    std::function<void()> tap;                      // one press and release
    // The same at a point of the screen (pixels, top-left origin; empty: the centre).
    std::function<void(int, std::optional<std::pair<float, float>>)> setFingersAt;
    std::function<void(std::optional<std::pair<float, float>>)> tapAt;
    // A named key ("Space") held down or released.
    std::function<bool(const std::string&, bool)> setKey;
    // Empty on success, else why not ("Unknown object \"X\"", "... is not interactable").
    std::function<std::string(const std::string&)> click;
    std::function<bool(const std::string&)> screenshot;  // writes a PNG of the window
  };
  // The autoplay bot: called after every frame with the number of levels to play; returns false
  // when it has finished.
  static void SetAutoplay(std::function<bool(int levels)> step);
  static const std::function<bool(int levels)>& autoplay();
  static Actions& actions();

  static void Clear();
};

}  // namespace plat
