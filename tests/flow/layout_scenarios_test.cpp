// Every screen fits every window from 4:3 landscape to 9:21 portrait, and a phone's notch and
// gesture bar cover none of it: the headless game laid out
// for a window size walks the main screens (level start, settings, driving, fail, main menu and
// its how-to page, roll-out, level complete), and the dump's layout section must show every label and control inside the
// screen, every label's whole text, no two labels crossing and no label half under a control.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "flow_fixture.h"

using namespace flowtest;

namespace {
struct Window {
  const char* size;
  const char* language;
  const char* insets = "0,0,0,0";  // top, right, bottom, left pixels a notch or gesture bar covers
};

const Window kWindows[] = {
    {"700x500", "English"}, {"700x500", "Russian"},  {"450x1000", "English"},
    {"450x1000", "Russian"}, {"1080x1920", "German"}, {"600x450", "Japanese"},
    {"540x1170", "English", "64,0,40,0"},  // a phone with a notch and a gesture bar
};

const char* kScreens[] = {"start", "settings", "drive", "fail", "menu", "howto", "rolling", "complete"};

struct Box {
  double x, y, w, h;
};
Box BoxOf(const Json& e) { return {e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]}; }
bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w - 1 && b.x < a.x + a.w - 1 && a.y < b.y + b.h - 1 && b.y < a.y + a.h - 1;
}
bool Inside(const Box& a, const Box& b) {
  return a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.w <= b.x + b.w + 1 && a.y + a.h <= b.y + b.h + 1;
}

class LayoutScenario : public FlowScenario, public ::testing::WithParamInterface<Window> {};
}  // namespace

TEST_P(LayoutScenario, EveryScreenFitsTheWindow) {
  const Window& w = GetParam();
  auto r = Run({Until("level_ready"), Wait(1), DumpStep("start.json"), {{"click", "SettingsButtonStart"}}, Wait(0.3),
                DumpStep("settings.json"), {{"click", "SettingsCloseButton"}}, Wait(0.1), {{"hold", true}}, Wait(1.5),
                DumpStep("drive.json"), Call("M_Game.GameFail"), {{"hold", false}}, Until("screen:3"), Wait(0.5),
                DumpStep("fail.json"), {{"click", "MainMenuButton"}}, Wait(0.3), DumpStep("menu.json"),
                {{"click", "TabHowTo"}}, Wait(1), DumpStep("howto.json"), {{"click", "TabPlay"}}, Wait(1),
                {{"click", "PlayButton"}}, Wait(0.1), Until("level_ready"), Call("M_Game.GameComplete"), Wait(0.3),
                DumpStep("rolling.json"), Until("screen:7"), Wait(1), DumpStep("complete.json")},
               nullptr, std::string("--window-size ") + w.size + " --language " + w.language + " --safe-insets " + w.insets);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* screen : kScreens) {
    SCOPED_TRACE(std::string(w.size) + " " + w.language + " " + screen);
    Json d = Dump(std::string(screen) + ".json");
    const double width = d["screen_size"][0], height = d["screen_size"][1];
    double top = 0, right = 0, bottom = 0, left = 0;
    ASSERT_EQ(std::sscanf(w.insets, "%lf,%lf,%lf,%lf", &top, &right, &bottom, &left), 4);
    ASSERT_FALSE(d["layout"].empty());
    Json controls = Json::array(), labels = Json::array();
    // The settings panel is modal: what lies under its backdrop is covered, not crossed.
    Json shown = d["layout"];
    if (std::string(screen) == "settings") {
      auto backdrop = std::find_if(shown.begin(), shown.end(), [](const Json& e) { return e["name"] == "SettingsPanel"; });
      ASSERT_NE(backdrop, shown.end());
      shown.erase(shown.begin(), backdrop);
    }
    for (const Json& e : shown) {
      const Box b = BoxOf(e);
      // Only a press area covering the whole screen reaches under the covered edges.
      const bool wholeScreen = b.w >= width - 1 && b.h >= height - 1;
      if (!wholeScreen) {
        EXPECT_TRUE(b.x >= left - 0.5 && b.y >= top - 0.5 && b.x + b.w <= width - right + 0.5 &&
                    b.y + b.h <= height - bottom + 0.5)
            << e["name"] << " leaves the safe part of the screen: " << e["rect"];
      }
      EXPECT_TRUE(e["fits"].get<bool>()) << e["name"] << " is cut";
      (e["control"].get<bool>() ? controls : labels).push_back(e);
    }
    // Two labels never cross: a hint over the speed dial reads as neither.
    for (size_t i = 0; i < labels.size(); ++i) {
      for (size_t j = i + 1; j < labels.size(); ++j) {
        EXPECT_FALSE(Overlap(BoxOf(labels[i]), BoxOf(labels[j]))) << labels[i]["name"] << " crosses " << labels[j]["name"];
      }
    }
    // A caption lies inside its button; anything else half under a control is hidden by it.
    for (const Json& label : labels) {
      for (const Json& control : controls) {
        const Box a = BoxOf(label), b = BoxOf(control);
        EXPECT_FALSE(Overlap(a, b) && !Inside(a, b) && !Inside(b, a)) << label["name"] << " under " << control["name"];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutScenario, ::testing::ValuesIn(kWindows), [](const auto& info) {
  std::string n = std::string(info.param.size) + "_" + info.param.language;
  for (char& c : n) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
});

TEST_F(FlowScenario, AWindowSizeMustBeWidthByHeight) {
  auto r = Plimtor("--window-size 700by500 --max-seconds 0.1");
  EXPECT_EQ(r.exitCode, 2) << r.output;
}

TEST_F(FlowScenario, SafeInsetsAreFourPixelCountsFromZero) {
  for (const char* bad : {"90,0,60", "90,0,60,-1", "a,b,c,d", "90,0,60,0,5"}) {
    auto r = Plimtor(std::string("--safe-insets ") + bad + " --max-seconds 0.1");
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
  }
}
