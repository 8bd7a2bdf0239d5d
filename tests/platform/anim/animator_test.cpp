/*
 * Drives the animator and its state files through real engine frames and checks the resulting
 * child transforms. The fixture parses one JSON controller, and the animators it builds share it,
 * each with its own play position. Tests start a state with Play, move time by engine frames or by
 * Advance, then read the pose from the child objects. The tests after the fixture ones load
 * controllers directly, from text or from the content folder, and finish with an animator set up
 * from field data.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace plat {
namespace {

// The engine is stepped at 120 frames a second, so 0.25 s is 30 frames and 0.1 s is 12.
constexpr float kDt = 1.0f / 120;

// A 1-second clip that moves Head from y 0 to y 10 (linear), and a one-time 2-second clip.
const char* kStates = R"({
  "default": "Idle",
  "states": {
    "Press": {"duration": 1.0, "loop": true, "tracks": [
      {"path": "Head", "keys": [[0, [0, 0, 0]], [1, [0, 10, 0]]]}]},
    "Once": {"duration": 2.0, "tracks": [
      {"path": "Head", "keys": [[0, [0, 0, 0]], [2, [0, 20, 0]]]},
      {"path": "Head", "property": "scale", "keys": [[0, [1, 1, 1]], [2, [3, 3, 3]]]},
      {"path": "Arm/Hand", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 90, 0]]]}]},
    "Idle": {"duration": 1.0, "loop": true, "speed": 2, "tracks": []}
  }
})";

// Each test gets a fresh engine and its own parsed controller. The heads list grows by one with
// each Make call, so HeadY(i) reads the child of the i-th animator made.
class AnimatorFixture : public ::testing::Test {
 protected:
  // The clock is static and outlives a test, so it is reset before anything runs. A failed ASSERT
  // here keeps the test body from running with a null controller.
  void SetUp() override {
    Time::Reset();
    states = AnimController::FromJson(nlohmann::json::parse(kStates), "test");
    ASSERT_TRUE(states);
  }
  // A trap object with an animator and its moving child.
  Animator* Make(const char* name, GameObject* parent = nullptr) {
    GameObject* o = engine.scene().CreateObject(name, parent);
    GameObject* head = engine.scene().CreateObject("Head", o);
    GameObject* arm = engine.scene().CreateObject("Arm", o);
    engine.scene().CreateObject("Hand", arm);
    heads.push_back(head);
    auto* a = o->AddComponent<Animator>();
    // No Play is called here, so an animator returned by Make is in the default state, Idle, until
    // the test picks another.
    a->SetController(states);
    return a;
  }
  float HeadY(size_t i) const { return heads[i]->transform().localPosition().y; }
  void Run(float seconds) {
    // The frame count is rounded, not cut: 1/120 is not exact in a float, and a quotient just
    // below 30 would otherwise lose a whole frame.
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) engine.Frame(kDt);
  }

  Engine engine;
  AnimControllerPtr states;
  std::vector<GameObject*> heads;
};

TEST_F(AnimatorFixture, EntersTheDefaultStateAndTellsItsName) {
  Animator* a = Make("Press");
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(a->IsName("Idle"));
  Run(0.25f);
  // Normalized time counts clip lengths, not seconds: 0.25 s at speed 2 over a 1-second clip gives
  // 0.5.
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);  // the state's own speed 2
  // The third argument is a normalized start, so the state is entered a quarter of the way in, and
  // at once, with no frame in between.
  ASSERT_TRUE(a->Play("Press", 0, 0.25f));
  EXPECT_TRUE(a->IsName("Press"));
  EXPECT_FALSE(a->IsName("Idle"));
  const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Press"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_TRUE(info.loop);
}

// Staggered presses: phases 0, 0, -0.1, -0.1, -0.2, -0.2 pose 0, 0, 0.9, 0.9, 0.8, 0.8 of the
// loop at once, and keep those offsets as they run.
TEST_F(AnimatorFixture, NegativePhasesWrapForLoopingStates) {
  const float phases[] = {0, 0, -0.1f, -0.1f, -0.2f, -0.2f};
  std::vector<Animator*> presses;
  for (float phase : phases) {
    Animator* a = Make("Press");
    a->Play("Press", 0, phase);
    // Sample poses the children straight away without moving time, so the stagger can be checked
    // before the first frame.
    a->Sample();
    presses.push_back(a);
  }
  const float expectedY[] = {0, 0, 9, 9, 8, 8};
  for (size_t i = 0; i < presses.size(); ++i) {
    // The stored time stays raw and may be negative; the wrap happens when posing. A phase of -0.1
    // is still reported as -0.1 while the head stands at 9, which is phase 0.9.
    EXPECT_FLOAT_EQ(presses[i]->normalizedTime(), phases[i]);
    EXPECT_NEAR(HeadY(i), expectedY[i], 1e-4f) << i;
  }
  Run(0.35f);
  for (size_t i = 0; i < presses.size(); ++i) {
    EXPECT_NEAR(presses[i]->normalizedTime(), phases[i] + 0.35f, 1e-4f);
    float phase = phases[i] + 0.35f;
    // Taking away the floor wraps negative values upwards too. For the last pair, -0.2 + 0.35 =
    // 0.15, so the head is expected at 1.5.
    phase -= std::floor(phase);
    EXPECT_NEAR(HeadY(i), 10 * phase, 1e-3f) << i;
  }
}

TEST_F(AnimatorFixture, LoopingWrapsAndOneTimeStatesHoldTheirEnds) {
  // The start is in clip lengths but the time run is in seconds. For Once, a start of -0.25 is
  // half a second early, so 1 s later the state is at -0.25 + 0.5 = 0.25 and the head at 5.
  struct Case {
    const char* state;
    float start;
    float after;  // seconds run
    float headY;
  };
  const Case cases[] = {
      {"Press", 0, 1.25f, 2.5f},   // a quarter into the second loop
      {"Press", 0.5f, 2.0f, 5},    // whole loops come back to the same pose
      {"Press", -2.3f, 0, 7},      // more than a whole loop before the start
      {"Press", 3.75f, 0, 7.5f},
      {"Once", 0, 1.0f, 10},
      {"Once", 0, 3.0f, 20},       // held at the end
      {"Once", -0.25f, 0.25f, 0},  // waits on the first frame before it starts
      {"Once", -0.25f, 1.0f, 5},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.state) + " from " + std::to_string(c.start));
    // One animator is made per case, which keeps the index of the case equal to the index in
    // heads.
    Animator* a = Make("Trap");
    a->Play(c.state, 0, c.start);
    // Advance moves this animator alone, without an engine frame. It has to pose even for 0
    // seconds, as two of the cases run no time at all.
    a->Advance(c.after);
    EXPECT_NEAR(HeadY(i), c.headY, 1e-3f);
  }
}

// Half of the 2-second clip is 1 s, so the scale is midway from 1 to 3 and the angle midway from 0
// to 90. The hand is reached by a path through Arm, not as a direct child.
TEST_F(AnimatorFixture, TracksPoseScaleAndRotationOfNestedChildren) {
  Animator* a = Make("Trap");
  a->Play("Once", 0, 0.5f);
  a->Sample();
  EXPECT_NEAR(heads[0]->transform().localScale().x, 2, 1e-4f);
  Transform* hand = a->transform().Find("Arm/Hand");
  ASSERT_TRUE(hand);
  EXPECT_NEAR(hand->localEulerAngles().y, 45, 1e-3f);
}

TEST_F(AnimatorFixture, SpeedScalesTimeAndDisabledAnimatorsHoldStill) {
  Animator* a = Make("Press");
  a->Play("Press", 0, 0);
  // The animator's speed stretches time on top of the clip: 0.5 s at speed 0.5 is 0.25 of the
  // 1-second loop, so the head is at 2.5.
  a->speed = 0.5f;
  Run(0.5f);
  EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_NEAR(HeadY(0), 2.5f, 1e-3f);
  a->SetEnabled(false);
  // No key of the clip reaches 42, so finding it untouched later proves that nothing was written
  // while disabled.
  heads[0]->transform().SetLocalPosition({0, 42, 0});
  Run(0.5f);
  EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(HeadY(0), 42);  // nothing posed while disabled
  // Enabling again must resume, not enter Idle afresh. The time goes on from 0.25 to 0.5, and the
  // next frames overwrite the 42 with the pose.
  a->SetEnabled(true);
  EXPECT_TRUE(a->IsName("Press"));  // kept its state
  Run(0.5f);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(HeadY(0), 5, 1e-3f);
}

TEST_F(AnimatorFixture, PlayWithoutATimeRestartsOnlyAnotherState) {
  Animator* a = Make("Press");
  a->Play("Press", 0, 0.3f);
  // Without a start time, playing the current state again leaves it running where it is, so
  // repeated calls do not hold it on its first frame. Another state starts from 0.
  a->Play("Press");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.3f);
  a->Play("Once");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0);
  EXPECT_TRUE(a->IsName("Once"));
}

TEST_F(AnimatorFixture, UnknownStatesAndLayersAreRefused) {
  Animator* a = Make("Press");
  a->Play("Press", 0, 0.4f);
  // Clearing the log first lets the count below stand for the two refused calls, one entry each. A
  // refusal must also leave the state and its time as they were.
  Log::ClearEntries();
  EXPECT_FALSE(a->Play("Nope", 0, 0));
  EXPECT_FALSE(a->Play("Press", 1, 0));
  EXPECT_EQ(Log::Entries().size(), 2u);
  EXPECT_TRUE(a->IsName("Press"));
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.4f);
  // An animator with no states file at all.
  GameObject* bare = engine.scene().CreateObject("Bare");
  auto* b = bare->AddComponent<Animator>();
  // With no controller, Play returns false and the state name is empty. The frame that follows has
  // no check of its own; it must simply get through.
  EXPECT_FALSE(b->Play("Press", 0, 0));
  EXPECT_EQ(b->currentStateName(), "");
  Run(kDt);
}

TEST_F(AnimatorFixture, MissingChildIsReportedAndSkipped) {
  GameObject* o = engine.scene().CreateObject("NoHead");
  auto* a = o->AddComponent<Animator>();
  a->SetController(states);
  // Cleared after SetController, so the entry expected below has to come from Play itself. Play
  // still succeeds, because a track without its child does not stop the state.
  Log::ClearEntries();
  EXPECT_TRUE(a->Play("Press", 0, 0.5f));
  EXPECT_FALSE(Log::Entries().empty());
  Run(0.1f);  // poses nothing, crashes nothing
}

TEST_F(AnimatorFixture, DestroyedTargetsAreSkipped) {
  Animator* a = Make("Press");
  a->Play("Press", 0, 0);
  // The head goes away after the state has been entered, so the animator must cope with a target
  // lost midway. Only the time is checked afterwards, as heads[0] may no longer be read.
  engine.scene().Destroy(heads[0]);
  Run(0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-4f);
}

// Each text is valid JSON, so the parser accepts it and the refusal must come from the
// controller's own checks. They cover a missing or wrongly typed value, a key at 2 s in a 1-second
// clip, a two-number vector, an unknown property or interpolation, and a default that names no
// state.
TEST(AnimControllerTest, MalformedFilesAreRefusedWithAReason) {
  const char* bad[] = {
      R"({})",
      R"({"states": {"A": {"duration": 0}}})",
      R"({"states": {"A": {"duration": 1, "tracks": [{"path": "X", "keys": []}]}}})",
      R"({"states": {"A": {"duration": 1, "tracks": [{"path": "X", "keys": [[2, [0,0,0]]]}]}}})",
      R"({"states": {"A": {"duration": 1, "tracks": [{"property": "colour", "keys": [[0, [0,0,0]]]}]}}})",
      R"({"states": {"A": {"duration": 1, "tracks": [{"keys": [[0, [0,0]]]}]}}})",
      R"({"states": {"A": {"duration": "long"}}})",
      R"({"default": "B", "states": {"A": {"duration": 1}}})",
      R"({"states": {"A": {"duration": 1, "tracks": [{"keys": [[0, [0,0,0]]], "interpolation": "cubic"}]}}})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Log::ClearEntries();
    EXPECT_FALSE(AnimController::FromJson(nlohmann::json::parse(text), "bad"));
    EXPECT_FALSE(Log::Entries().empty());
  }
}

TEST(AnimControllerTest, SmoothInterpolationEasesBetweenKeys) {
  auto c = AnimController::FromJson(nlohmann::json::parse(R"({"states": {"A": {"duration": 1, "tracks": [
      {"interpolation": "smooth", "keys": [[0, [0,0,0]], [1, [0,10,0]]]}]}}})"),
                                    "smooth");
  ASSERT_TRUE(c);
  // The text names no default, and its single state becomes the default.
  EXPECT_EQ(c->defaultState, "A");
  const AnimTrack& t = c->Find("A")->tracks[0];
  EXPECT_NEAR(t.Evaluate(0.5f).y, 5, 1e-4f);
  // A straight line would be at exactly 1 here, so any smaller value shows the ease. The midpoint
  // cannot show it, since both curves pass through 5 there.
  EXPECT_LT(t.Evaluate(0.1f).y, 1.0f);  // slow out of the first key, unlike a straight line
}

TEST(AnimControllerTest, LoadsByResourcePathAndRefusesPathsOutsideContent) {
  const std::string dir = AnimController::ContentDir();
  // The three loads below must each log one entry: a path that climbs out of the folder, an
  // absolute path, and a file that does not exist.
  Log::ClearEntries();
  EXPECT_FALSE(AnimController::Load("../CMakeLists"));
  EXPECT_FALSE(AnimController::Load("/etc/passwd"));
  EXPECT_FALSE(AnimController::Load("anim/NoSuchFile"));
  EXPECT_EQ(Log::Entries().size(), 3u);
  AnimControllerPtr press = AnimController::Load("anim/Press");
  ASSERT_TRUE(press);
  // A second load while the first is still held gives the same object, so animators can share a
  // controller by path.
  EXPECT_EQ(press.get(), AnimController::Load("anim/Press").get());
}

// Every shipped states file loads, and the trap and spectator states the game plays exist.
TEST(AnimControllerTest, ShippedFilesLoadWithTheStatesTheGamePlays) {
  const std::pair<const char*, std::vector<const char*>> files[] = {
      {"anim/Press", {"Press"}},
      {"anim/PressDik", {"press_dik"}},
      {"anim/PressMultiple", {"press_dik_00"}},
      {"anim/DiskSilindir", {"DiskSilindir"}},
      {"anim/Character", {"Idle", "Win_0", "Win_1", "Win_2", "Win_3", "Win_4", "Win_5"}},
  };
  for (const auto& [path, names] : files) {
    SCOPED_TRACE(path);
    AnimControllerPtr c = AnimController::Load(path);
    ASSERT_TRUE(c);
    for (const char* n : names) EXPECT_TRUE(c->Find(n)) << n;
  }
  // The folder is checked against the table as well: a new JSON file must load, and the count
  // fails until the file also has a row above.
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AnimController::ContentDir() + "/anim")) {
    if (entry.path().extension() != ".json") continue;
    ++count;
    EXPECT_TRUE(AnimController::Load("anim/" + entry.path().stem().string())) << entry.path();
  }
  EXPECT_EQ(count, int(std::size(files)));
}

TEST(AnimatorTemplateTest, ControllerNamedInFieldsLoadsOnWake) {
  Engine engine;
  GameObject* o = engine.scene().CreateDetached("Spectator");
  engine.scene().CreateObject("Body", o);
  auto* a = o->AddComponent<Animator>();
  FieldContext ctx;
  // The fields are filled while the object is still detached, so the controller name is known when
  // Attach wakes the animator. It must be in Idle right then, before any frame has run.
  LoadFields(*a, nlohmann::json::parse(R"({"controller": "anim/Character", "speed": 1.5})"), ctx);
  engine.scene().Attach(o);
  EXPECT_TRUE(a->IsName("Idle"));
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  EXPECT_TRUE(a->Play("Win_3", 0, 0.2f));
}

}  // namespace
}  // namespace plat
