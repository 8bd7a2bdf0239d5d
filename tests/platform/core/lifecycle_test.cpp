/*
 * Records each lifecycle callback as text in one global list and checks which calls a scene change
 * or an engine frame produces, and in what order. Test components append "label.Callback", and the
 * fixture empties the list and resets the static clock before each test. Some callbacks fire
 * inside the scene call itself, such as SetActive, while Start and the updates need a frame.
 * Several tests therefore look at the list both before and after running one. Cloning, name
 * lookup, physics stepping and the frame time cap are checked on the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"

using namespace plat;

namespace {
// Shared by all Recorders, so calls from different objects keep their relative order. Tests with
// more than one kind of source tell them apart by label.
std::vector<std::string> g_calls;

class Recorder : public Component {
  PLAT_COMPONENT(Recorder)
 public:
  // Declared explicitly because the labelled constructor below suppresses the implicit one, and
  // AddComponent<Recorder>() without arguments needs it.
  Recorder() = default;
  explicit Recorder(std::string l) : label(std::move(l)) {}
  std::string label = "r";
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
  // Exposes the label by name; the clone test changes it from "r" to "copied" and expects the copy
  // to carry the new value.
  void Fields(FieldVisitor& f) override { f("label", label); }
};
PLAT_REGISTER_COMPONENT(Recorder);

// Adds a Recorder to its object during its own Update.
class Spawner : public Component {
  PLAT_COMPONENT(Spawner)
 public:
  // Limits it to one addition. Without this flag every Update would add another Recorder.
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    gameObject()->AddComponent<Recorder>("late");
  }
};

// Holds one reference to an object and one to a component, so that cloning is checked for both
// kinds.
class Linker : public Component {
  PLAT_COMPONENT(Linker)
 public:
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  void Fields(FieldVisitor& f) override {
    f("target", target);
    f("recorder", recorder);
  }
};
PLAT_REGISTER_COMPONENT(Linker);

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    g_calls.clear();
  }
  // Matches the whole string, so "r.Awake" does not count "late.Awake".
  int Count(const std::string& call) const {
    int n = 0;
    for (auto& c : g_calls) n += c == call;
    return n;
  }
  // Position of the first match, or -1 when the call never happened. As -1 is below every real
  // index, check with Count that the earlier call exists before comparing two positions.
  int IndexOf(const std::string& call) const {
    for (size_t i = 0; i < g_calls.size(); ++i) {
      if (g_calls[i] == call) return int(i);
    }
    return -1;
  }
  Engine engine;
};
}  // namespace

TEST_F(LifecycleTest, OneFrameRunsThePhasesInOrder) {
  GameObject* o = engine.scene().CreateObject("A");
  o->AddComponent<Recorder>();
  // A 0.02 s frame runs exactly one physics step.
  engine.Frame(0.02f);
  std::vector<std::string> expected = {"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"};
  // Compares the complete list, so an extra or missing callback fails as well as a wrong order.
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdatesStartsNextFrame) {
  GameObject* o = engine.scene().CreateObject("A");
  o->AddComponent<Spawner>();
  engine.Frame(1.0f / 120);
  // The new component awakes within the frame that added it, but its Start and first Update wait
  // for the next one.
  EXPECT_EQ(Count("late.Awake"), 1);
  EXPECT_EQ(Count("late.Start"), 0);
  EXPECT_EQ(Count("late.Update"), 0);
  engine.Frame(1.0f / 120);
  EXPECT_EQ(Count("late.Start"), 1);
  EXPECT_LT(IndexOf("late.Start"), IndexOf("late.Update"));
}

// The child is never switched off itself; its parent's state alone holds back its callbacks. No
// frame runs after the first SetActive(true), so Awake, OnEnable and OnDisable must all come from
// inside the SetActive calls.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* parent = engine.scene().CreateObject("P");
  parent->SetActive(false);
  GameObject* child = engine.scene().CreateObject("C", parent);
  child->AddComponent<Recorder>();
  engine.Frame(1.0f / 120);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Count("r.Awake"), 1);
  EXPECT_EQ(Count("r.OnEnable"), 1);
  parent->SetActive(false);
  EXPECT_EQ(Count("r.OnDisable"), 1);
  parent->SetActive(true);
  EXPECT_EQ(Count("r.Awake"), 1) << "Awake runs once";
  EXPECT_EQ(Count("r.OnEnable"), 2);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndNoStartUntilEnabled) {
  GameObject* o = engine.scene().CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops the calls made while adding and disabling, leaving only what the frames produce.
  g_calls.clear();
  engine.Frame(1.0f / 120);
  engine.Frame(1.0f / 120);
  EXPECT_EQ(Count("r.Start"), 0);
  EXPECT_EQ(Count("r.Update"), 0);
  r->SetEnabled(true);
  engine.Frame(1.0f / 120);
  EXPECT_EQ(Count("r.Start"), 1);
  // Start was held back, not lost: the first enabled frame runs it and the first Update together.
  EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsReadNull) {
  GameObject* parent = engine.scene().CreateObject("P");
  GameObject* child = engine.scene().CreateObject("C", parent);
  auto* r = child->AddComponent<Recorder>();
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> compRef(r);
  engine.Frame(1.0f / 120);
  // Only the parent is named, yet the child and its component must go too. The call merely marks
  // them, so lookup still finds the child until the next frame has ended.
  engine.scene().Destroy(parent);
  EXPECT_TRUE(parentRef) << "still alive until the end of the frame";
  EXPECT_EQ(engine.scene().Find("C"), child);
  engine.Frame(1.0f / 120);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(compRef);
  // Exactly one call each: the child must not be torn down a second time on its own account after
  // its parent.
  EXPECT_EQ(Count("r.OnDisable"), 1);
  EXPECT_EQ(Count("r.OnDestroy"), 1);
  EXPECT_EQ(engine.scene().Find("C"), nullptr);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsAndPaths) {
  GameObject* a = engine.scene().CreateObject("Root");
  GameObject* b = engine.scene().CreateObject("Panel", a);
  engine.scene().CreateObject("Button", b);
  EXPECT_NE(engine.scene().Find("Button"), nullptr);
  EXPECT_NE(engine.scene().Find("Root/Panel/Button"), nullptr);
  // Button stays active itself, but an inactive parent hides it from lookup both by bare name and
  // by path.
  b->SetActive(false);
  EXPECT_EQ(engine.scene().Find("Button"), nullptr);
  EXPECT_EQ(engine.scene().Find("Root/Panel/Button"), nullptr);
}

// References that point inside the cloned tree must lead to the matching copies, while those
// pointing out of it keep their target. The root's Linker covers the first case for an object and
// a component, and the Marker's Linker covers the second.
TEST_F(LifecycleTest, CloneCopiesFieldsAndRemapsInternalReferences) {
  GameObject* outside = engine.scene().CreateObject("Outside");
  GameObject* root = engine.scene().CreateObject("Car");
  GameObject* marker = engine.scene().CreateObject("Marker", root);
  auto* rec = marker->AddComponent<Recorder>();
  rec->label = "copied";
  auto* link = root->AddComponent<Linker>();
  link->target = Ref<GameObject>(marker);
  link->recorder = Ref<Recorder>(rec);
  auto* outsideLink = marker->AddComponent<Linker>();
  outsideLink->target = Ref<GameObject>(outside);

  // All fields are set before this point, since the copy takes the values they have now.
  GameObject* copy = engine.scene().Clone(root);
  ASSERT_NE(copy, nullptr);
  GameObject* copyMarker = copy->FindChild("Marker");
  ASSERT_NE(copyMarker, nullptr);
  auto* copyLink = copy->GetComponent<Linker>();
  EXPECT_EQ(copyLink->target.get(), copyMarker);
  EXPECT_EQ(copyLink->recorder.get(), copyMarker->GetComponent<Recorder>());
  EXPECT_EQ(copyMarker->GetComponent<Recorder>()->label, "copied");
  EXPECT_EQ(copyMarker->GetComponent<Linker>()->target.get(), outside) << "outside refs are kept";
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
  GameObject* o = engine.scene().CreateObject("A");
  o->AddComponent<Recorder>();
  // 120 frames of 1/120 s make one second, and 1 / 0.02 gives 50 steps.
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 120);
  EXPECT_EQ(Count("r.FixedUpdate"), 50) << "1 s of 0.02 s steps";
  g_calls.clear();
  Time::SetTimeScale(0.5f);
  // Another real second at half scale adds 0.5 s of scaled time, hence 25 steps. The totals below
  // also include the first loop: 1 + 0.5 scaled, 1 + 1 unscaled.
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 120);
  EXPECT_EQ(Count("r.FixedUpdate"), 25);
  EXPECT_NEAR(Time::timeAsDouble(), 1.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTimeAsDouble(), 2.0, 1e-6);
}

// The cap applies to scaled time only. A 2 s frame advances it by 1/3 s, while unscaled time takes
// the full 2 s.
TEST_F(LifecycleTest, FrameTimeIsCappedAtAThirdOfASecond) {
  engine.Frame(2.0f);
  EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::unscaledTimeAsDouble(), 2.0, 1e-6);
}

namespace {
// Not covered by the fixture's clearing, so the test that uses it sets it to zero itself.
int g_inheritedUpdates = 0;
class CountingBase : public Component {
  PLAT_COMPONENT(CountingBase)
 public:
  void Update() override { ++g_inheritedUpdates; }
};
// Overrides nothing itself: still updated through its base.
class CountingChild : public CountingBase {
 public:
  const char* TypeName() const override { return "CountingChild"; }
};
// Overrides no callback, so there is nothing for the update phases to call on it.
class Idle : public Component {
  PLAT_COMPONENT(Idle)
};
}  // namespace

TEST_F(LifecycleTest, UpdatesReachInheritedOverridesAndSkipIdleComponents) {
  g_inheritedUpdates = 0;
  GameObject* o = engine.scene().CreateObject("A");
  // Added first, so that passing over it must not cost the components behind it their updates.
  o->AddComponent<Idle>();
  o->AddComponent<CountingChild>();
  o->AddComponent<Recorder>();
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 120);
  EXPECT_EQ(g_inheritedUpdates, 3);
  EXPECT_EQ(Count("r.Update"), 3);
  EXPECT_EQ(Count("r.LateUpdate"), 3);
}
