// Every screen draws from one palette and one type scale (content/ui/style.json): the scenes and
// interface templates name their colours ("@main", "@panel/80") and their label sizes
// ("textStyle": "heading") instead of spelling values out, so a screen cannot drift from the
// rest, and every name they use exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

Json Read(const fs::path& p) {
  std::ifstream in(p);
  return Json::parse(in);
}

struct Style {
  std::set<std::string> colours, sizes;
};

Style LoadStyle() {
  const Json file = Read(fs::path(PLIMTOR_CONTENT_DIR) / "ui" / "style.json");
  Style s;
  for (const auto& [name, value] : file["palette"].items()) s.colours.insert(name);
  for (const auto& [name, value] : file["type"].items()) s.sizes.insert(name);
  return s;
}

bool FullyClear(const Json& c) {
  if (c.is_array()) return c.size() == 4 && c[3] == 0;
  const std::string s = c.get<std::string>();
  return s.size() == 9 && s.substr(7) == "00";
}

// "@name" or "@name/NN" with a palette name.
bool NamesAPaletteColour(const Json& c, const Style& style) {
  if (!c.is_string()) return false;
  const std::string s = c.get<std::string>();
  if (s.size() < 2 || s[0] != '@') return false;
  return style.colours.count(s.substr(1, s.find('/') - 1)) > 0;
}

void CheckNode(const Json& node, const std::string& path, const Style& style, int& labels) {
  const std::string here = path + "/" + node.value("name", std::string("?"));
  for (const Json& c : node.value("components", Json::array())) {
    const std::string type = c.value("type", "");
    if (type != "UiImage" && type != "Text") continue;
    if (c.contains("color")) {
      const Json& colour = c["color"];
      // A picture or icon shown untinted keeps its own colours.
      const bool untinted = type == "UiImage" && c.contains("sprite") && colour == "#ffffff";
      EXPECT_TRUE(untinted || FullyClear(colour) || NamesAPaletteColour(colour, style))
          << here << " " << type << " spells its colour " << colour;
    }
    if (type == "Text") {
      ++labels;
      EXPECT_FALSE(c.contains("fontSize")) << here << " spells its font size";
      EXPECT_TRUE(style.sizes.count(c.value("textStyle", ""))) << here << " has no text style of the scale";
      if (c.contains("shadowColor")) EXPECT_TRUE(NamesAPaletteColour(c["shadowColor"], style)) << here;
    }
  }
  for (const Json& child : node.value("children", Json::array())) CheckNode(child, here, style, labels);
}

TEST(InterfaceStyle, EveryScreenNamesItsColoursAndSizesFromTheStyle) {
  const Style style = LoadStyle();
  ASSERT_GE(style.sizes.size(), 3u);
  const fs::path content(PLIMTOR_CONTENT_DIR);
  int labels = 0;
  for (const fs::path dir : {content / "scenes", content / "ui"}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".json" || name == "icons.json" || name == "style.json") continue;
      CheckNode(Read(entry.path()), name, style, labels);
    }
  }
  EXPECT_GT(labels, 50);  // the walk reached the game scene's labels
}

}  // namespace
