// Every screen fits every window from 4:3 landscape to 9:21 portrait, and a phone's notch and
// gesture bar cover none of it: the headless game laid out for a window size walks the screens
// (level start, settings, driving, fail, main menu and its how-to page, roll-out, level
// complete, the collection's fill offer, the wheel of fortune, the bonus level with its praise
// words and its result), and the dump's layout section must show every label and control inside
// the screen, every label's whole text, no two labels crossing, no label half under a control
// and no two controls on top of each other. During the roll-out no word on the road crosses the
// counters at the top of the view.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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
    {"540x960", "German"},  {"900x500", "Russian"}, {"900x500", "German"},
};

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

// Two copies of one label drawn on one spot read as one (the coin total of two screens shown
// together); praise words are many at once by design and fade as they drift.
bool DrawsAsOne(const Json& d, const Json& a, const Json& b) {
  if (a["name"] == "TextFeedback" && b["name"] == "TextFeedback") return true;
  const Box x = BoxOf(a), y = BoxOf(b);
  const bool sameSpot = std::abs(x.x - y.x) < 1 && std::abs(x.y - y.y) < 1 && std::abs(x.w - y.w) < 1 &&
                        std::abs(x.h - y.h) < 1;
  const Json& texts = d["texts"];
  return sameSpot && texts.contains(a["name"]) && texts.contains(b["name"]) && texts[a["name"]] == texts[b["name"]];
}

// Every label and control of the dump inside the safe part of the screen, every label's whole
// text shown, no two labels crossing and no label half under a control. A modal panel (its
// backdrop named `modal`) covers what lies under it rather than crossing it.
void ExpectLaidOut(const Json& d, const Window& w, const std::string& modal = "") {
  const double width = d["screen_size"][0], height = d["screen_size"][1];
  double top = 0, right = 0, bottom = 0, left = 0;
  ASSERT_EQ(std::sscanf(w.insets, "%lf,%lf,%lf,%lf", &top, &right, &bottom, &left), 4);
  ASSERT_FALSE(d["layout"].empty());
  Json controls = Json::array(), labels = Json::array();
  Json shown = d["layout"];
  if (!modal.empty()) {
    auto backdrop = std::find_if(shown.begin(), shown.end(), [&](const Json& e) { return e["name"] == modal; });
    ASSERT_NE(backdrop, shown.end()) << modal;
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
      if (DrawsAsOne(d, labels[i], labels[j])) continue;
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
  // Two controls never overlap: the one on top would take the other's presses.
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const Box a = BoxOf(controls[i]), b = BoxOf(controls[j]);
      EXPECT_FALSE(Overlap(a, b) && !Inside(a, b) && !Inside(b, a))
          << controls[i]["name"] << " overlaps " << controls[j]["name"];
    }
  }
}

// Nothing drawn over the wheel of fortune: no label or control of any shown screen crosses the
// wheel, which stands whole on the screen, and what its button panel covers lies wholly under
// it (a drive prompt or an upgrade card peeking out above the panel reads as part of the wheel's
// screen).
void ExpectWheelClear(const Json& d) {
  const double width = d["screen_size"][0], height = d["screen_size"][1];
  const Json& wheel = d["ending"]["wheel"];
  ASSERT_TRUE(wheel["open"].get<bool>());
  ASSERT_FALSE(wheel["screen_rect"].is_null());
  ASSERT_FALSE(wheel["panel_rect"].is_null());
  const Box w{wheel["screen_rect"][0], wheel["screen_rect"][1], wheel["screen_rect"][2], wheel["screen_rect"][3]};
  const Box panel{wheel["panel_rect"][0], wheel["panel_rect"][1], wheel["panel_rect"][2], wheel["panel_rect"][3]};
  EXPECT_TRUE(Inside(w, Box{0, 0, width, height})) << "the wheel leaves the screen";
  EXPECT_FALSE(Overlap(w, panel)) << "the wheel reaches under its panel";
  for (const Json& e : d["layout"]) {
    const Box b = BoxOf(e);
    if (b.w >= width - 1 && b.h >= height - 1) continue;  // a press area over the whole screen
    EXPECT_FALSE(Overlap(b, w)) << e["name"] << " over the wheel: " << e["rect"];
    EXPECT_FALSE(Overlap(b, panel) && !Inside(b, panel)) << e["name"] << " peeks out of the wheel's panel: " << e["rect"];
  }
}

class LayoutScenario : public FlowScenario, public ::testing::WithParamInterface<Window> {
 protected:
  std::string WindowArgs() const {
    const Window& w = GetParam();
    return std::string("--window-size ") + w.size + " --language " + w.language + " --safe-insets " + w.insets;
  }
  void ExpectScreens(const std::vector<std::string>& screens, const std::string& modalScreen = "",
                     const std::string& modal = "") {
    for (const std::string& screen : screens) {
      SCOPED_TRACE(std::string(GetParam().size) + " " + GetParam().language + " " + screen);
      ExpectLaidOut(Dump(screen + ".json"), GetParam(), screen == modalScreen ? modal : "");
    }
  }
};
}  // namespace

TEST_P(LayoutScenario, EveryScreenFitsTheWindow) {
  auto r = Run({Until("level_ready"), Wait(1), DumpStep("start.json"), {{"click", "SettingsButtonStart"}}, Wait(0.3),
                DumpStep("settings.json"), {{"click", "SettingsCloseButton"}}, Wait(0.1), {{"hold", true}}, Wait(1.5),
                DumpStep("drive.json"), Call("M_Game.GameFail"), {{"hold", false}}, Until("screen:3"), Wait(0.5),
                DumpStep("fail.json"), {{"click", "MainMenuButton"}}, Wait(0.3), DumpStep("menu.json"),
                {{"click", "TabHowTo"}}, Wait(1), DumpStep("howto.json"), {{"click", "TabPlay"}}, Wait(1),
                {{"click", "PlayButton"}}, Wait(0.1), Until("level_ready"), Call("M_Game.GameComplete"), Wait(0.3),
                DumpStep("rolling.json"), Until("screen:7"), Wait(1), DumpStep("complete.json")},
               nullptr, WindowArgs());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectScreens({"start", "settings", "drive", "fail", "menu", "howto", "rolling", "complete"}, "settings",
                "SettingsPanel");
}

// The rewarded offers (the car collection's fill offer, the wheel of fortune on a new car, the
// repair offer of a wasted car) and the bonus level: its driving screen while praise words rise, and its graded result.
TEST_P(LayoutScenario, OffersWheelAndBonusScreensFitTheWindow) {
  const Json video = {{"rewarded_available", true}, {"rewarded_result", "watched"}};
  auto offers = Run({{{"set_prefs", {{"LevelNumber", 5}, {"CurrentlevelType", 0}}}}, Until("level_ready"),
                     Call("M_Game.GameComplete"), Until("screen:2"), Wait(0.6), DumpStep("offer.json"),
                     {{"click", "NextLevelButton"}}, Wait(0.1), Until("level_ready"), Wait(1.5), DumpStep("wheel.json")},
                    video, WindowArgs());
  ASSERT_EQ(offers.exitCode, 0) << offers.output;
  // The wheel's panel covers the level start under it.
  ExpectScreens({"offer", "wheel"}, "wheel", "TapToSpinButton");
  ExpectWheelClear(Dump("wheel.json"));

  // Wasted past the first obstacle with a video ready: the offer to repair and continue.
  fs::remove_all(Path("data"));
  auto repair = Run({Until("level_ready"), Wait(1), {{"hold", true}}, Wait(9), Call("M_Game.GameFail"),
                     {{"hold", false}}, Until("screen:3"), Wait(0.8), DumpStep("repair_offer.json")},
                    video, WindowArgs());
  ASSERT_EQ(repair.exitCode, 0) << repair.output;
  ASSERT_TRUE(Dump("repair_offer.json")["texts"].contains("ContinueText"));
  ExpectScreens({"repair_offer"});

  fs::remove_all(Path("data"));
  const Json goodTap = Json::array({Until("bonus_needle:good", 5), Json{{"tap", true}}});
  Json steps = {{{"set_prefs", {{"BonusLevelNumber", 5}}}}, Until("level_ready"), Wait(1), DumpStep("bonus_start.json"),
                Json{{"click", "HoldToDriveArea"}}, Until("bonus_started", 5)};
  for (const char* moment : {"praise_popping", "praise_risen", "praise_drifting"}) {
    for (const Json& s : goodTap) steps.push_back(s);
    steps.push_back(Json{{"wait_realtime", std::string(moment) == "praise_popping" ? 0.15 : 0.6}});
    steps.push_back(DumpStep(std::string(moment) + ".json"));
  }
  for (Json s : {Until("level_complete", 40), Json{{"wait_realtime", 0.8}}, DumpStep("bonus_result.json")}) {
    steps.push_back(s);
  }
  auto bonus = Run(steps, nullptr, WindowArgs());
  ASSERT_EQ(bonus.exitCode, 0) << bonus.output;
  ExpectScreens({"bonus_start", "praise_popping", "praise_risen", "praise_drifting", "bonus_result"});
  // The praise was on the screen in those moments (the checks above had a word to judge).
  int words = 0;
  for (const char* moment : {"praise_popping", "praise_risen", "praise_drifting"}) {
    const Json d = Dump(std::string(moment) + ".json");
    for (const Json& e : d["layout"]) words += e["name"] == "TextFeedback";
  }
  EXPECT_GE(words, 3);
}

// While the car rolls out along the end road, the road's words ("40", "3x", the best distance)
// pass under the distance counter and the coin counts at the top of the view and the nitro
// gauge and button at the bottom: one that would cross them is not drawn, whatever the camera
// does on the way. Nor are two of them drawn over each other (the best distance over a row).
TEST_P(LayoutScenario, RoadWordsNeverCrossTheRollOutCountersNorEachOther) {
  Json steps = {Until("level_ready"), Wait(1), {{"hold", true}}, Until("level_complete", 120)};
  const int kMoments = 10;
  for (int i = 0; i < kMoments; ++i) {
    steps.push_back(DumpStep("roll_" + std::to_string(i) + ".json"));
    steps.push_back(Wait(0.4));
  }
  auto r = Run(steps, nullptr, WindowArgs());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  size_t inView = 0;
  for (int i = 0; i < kMoments; ++i) {
    SCOPED_TRACE(std::string(GetParam().size) + " moment " + std::to_string(i));
    Json d = Dump("roll_" + std::to_string(i) + ".json");
    ASSERT_EQ(d["screens"], Json::array({9, 13}));
    std::vector<Json> counters;
    for (const Json& e : d["layout"]) {
      const std::string name = e["name"];
      if (name == "LevelEndingDistanceText" || name == "CollectCoinText" || name == "TotalCoinText" ||
          name == "NitroSlider" || name == "ButtonTapTapTap") {
        counters.push_back(e);
      }
    }
    ASSERT_FALSE(counters.empty());
    std::vector<Json> drawn;
    for (const Json& label : d["world_labels"]["labels"]) {
      ++inView;
      if (!label["drawn"].get<bool>()) continue;
      for (const Json& counter : counters) {
        EXPECT_FALSE(Overlap(BoxOf(label), BoxOf(counter))) << "\"" << label["text"].get<std::string>() << "\" at "
                                                            << label["rect"] << " crosses " << counter["name"];
      }
      for (const Json& other : drawn) {
        EXPECT_FALSE(Overlap(BoxOf(label), BoxOf(other)))
            << "\"" << label["text"].get<std::string>() << "\" crosses \"" << other["text"].get<std::string>() << "\"";
      }
      drawn.push_back(label);
    }
  }
  EXPECT_GT(inView, 0u);  // the end road's words were in view to be judged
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
