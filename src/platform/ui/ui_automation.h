#pragma once
// What the automation interface needs from the interface: clicking a control by its object's
// name as a player would, and the text of every active label for the state dump.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Scene;

enum class ClickResult {
  Clicked,
  NotFound,         // no active object of that name
  NotAControl,      // active objects of that name, none with a button, toggle or other control
  NotInteractable,  // the control is there but does not take presses now
};
const char* ClickResultName(ClickResult result);

// Presses and releases the control on the active object of that name (the first that has one,
// in scene order, preferring one that takes presses).
ClickResult ClickButton(const Scene& scene, std::string_view objectName);
ClickResult ClickButton(std::string_view objectName);  // in Scene::Current()

// Every active, enabled text label by its object's name (the first in scene order wins when
// names repeat).
void CollectActiveTexts(const Scene& scene, std::map<std::string, std::string>& out);

// Every active, enabled image showing an icon (a sprite named "Icon_..."), by its object's name:
// what a switch or a lock looks like now.
void CollectActiveIcons(const Scene& scene, std::map<std::string, std::string>& out);

// Where the shown interface lies on the screen: every drawn, non-empty label and every control,
// in draw order, with its rectangle in screen pixels (top-left origin) and, for labels, whether
// the whole text fits its rectangle.
struct LayoutEntry {
  std::string name;
  bool isControl = false;
  float x = 0, y = 0, width = 0, height = 0;
  bool fits = true;
};
void CollectLayout(const Scene& scene, std::vector<LayoutEntry>& out);

}  // namespace plat
