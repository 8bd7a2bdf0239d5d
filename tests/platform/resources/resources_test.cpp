/*
 * Builds small JSON templates in a temporary content directory and checks what the resource and
 * scene code makes of them. The fixture points Resources at that directory, so the template "car"
 * is the file car.json there. A test usually writes files, loads one by its path without extension
 * and instantiates the result. Failures are observed through the global log, which the fixture
 * empties first. The tests of background work register systems with the fixture's engine and step
 * its frames by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_manager.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {
// Component with one field of each kind that the templates fill: number, text, object reference
// and list. The defaults differ from the values in the JSON, so a field that was not read fails
// its comparison.
class Speed : public Component {
  PLAT_COMPONENT(Speed)
 public:
  float maxSpeed = 10;
  int gears = 5;
  std::string label = "none";
  Ref<GameObject> m_Target;
  std::vector<float> ratios;
  // These strings are the keys used in a component's JSON, so they must match the templates below
  // letter for letter.
  void Fields(FieldVisitor& f) override {
    f("maxSpeed", maxSpeed);
    f("gears", gears);
    f("label", label);
    f("m_Target", m_Target);
    f("ratios", ratios);
  }
};
PLAT_REGISTER_COMPONENT(Speed);

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Log::ClearEntries();
    Log::SetEcho(false);
    // The process id and the test name keep parallel test processes, and the tests inside one
    // process, out of each other's directories.
    dir = fs::temp_directory_path() / ("plimtor-res-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run may have left a directory behind under the same process id; stale templates in
    // it could be found by mistake.
    fs::remove_all(dir);
    // Creates the content root along with parts, because an ofstream does not create directories.
    fs::create_directories(dir / "parts");
    Resources::SetContentDir(dir.string());
    // With 4 here, the background load test expects a request to be done after exactly four
    // frames.
    Resources::SetDeterministic(true, 4);
  }
  void TearDown() override {
    // The cache is static and several tests give the name "car" to different content, so no entry
    // may outlive its test.
    Resources::ClearCache();
    Log::SetEcho(true);
    fs::remove_all(dir);
  }
  // The path is relative to the content directory; a subdirectory in it must already exist.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(dir / (path + ".json")) << text;
  }
  // Searches the entries since SetUp for a substring, whatever their level or order.
  bool Logged(const std::string& needle) {
    for (auto& e : Log::Entries()) {
      if (e.message.find(needle) != std::string::npos) return true;
    }
    return false;
  }
  fs::path dir;
  Engine engine;
};
}  // namespace

TEST_F(ResourcesTest, InstantiatesTreeWithFieldsTransformsAndReferences) {
  // The reference "Tracker/Marker" starts below the object that carries the component, without
  // naming Car itself. Its target is inactive and must still be found.
  Write("car", R"({"name": "Car", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [{"type": "Speed", "maxSpeed": 42.5, "gears": 6, "label": "fast",
                    "m_Target": "Tracker/Marker", "ratios": [3.5, 2.1]}],
    "children": [{"name": "Tracker", "children": [{"name": "Marker", "active": false}]}]})");
  TemplatePtr t = Resources::Load("car");
  ASSERT_NE(t, nullptr);
  GameObject* car = Resources::Instantiate(*t);
  auto* speed = car->GetComponent<Speed>();
  ASSERT_NE(speed, nullptr);
  EXPECT_FLOAT_EQ(speed->maxSpeed, 42.5f);
  EXPECT_EQ(speed->gears, 6);
  EXPECT_EQ(speed->label, "fast");
  EXPECT_EQ(speed->ratios, (std::vector<float>{3.5f, 2.1f}));
  ASSERT_TRUE(speed->m_Target);
  EXPECT_EQ(speed->m_Target->name(), "Marker");
  EXPECT_FALSE(speed->m_Target->activeInHierarchy());
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_NEAR(car->transform().position().y, 2.0f, 1e-6);
  // The JSON angles are degrees: a turn of 90 about y brings forward onto the x axis.
  Vec3 fwd = car->transform().forward();
  EXPECT_NEAR(fwd.x, 1.0f, 1e-5);
}

TEST_F(ResourcesTest, NestedTemplateWithOverrides) {
  Write("parts/wheel", R"({"name": "Wheel", "children": [{"name": "Tyre",
    "components": [{"type": "Speed", "maxSpeed": 1, "label": "tyre"}]}]})");
  // Both wheels come from one template. Only the left one overrides maxSpeed, addressed by child
  // path, component type and field. Reading 7 on the left and 1 on the right also shows that the
  // override did not leak into the shared template.
  Write("car", R"({"name": "Car", "children": [
    {"template": "parts/wheel", "name": "Wheel_FL", "position": [-1, 0, 1],
     "overrides": {"Tyre": {"Speed": {"maxSpeed": 7}}}},
    {"template": "parts/wheel", "name": "Wheel_FR"}]})");
  TemplatePtr t = Resources::Load("car");
  ASSERT_NE(t, nullptr);
  GameObject* car = Resources::Instantiate(*t);
  GameObject* fl = car->FindChild("Wheel_FL/Tyre");
  GameObject* fr = car->FindChild("Wheel_FR/Tyre");
  ASSERT_NE(fl, nullptr);
  ASSERT_NE(fr, nullptr);
  EXPECT_FLOAT_EQ(fl->GetComponent<Speed>()->maxSpeed, 7.0f);
  EXPECT_EQ(fl->GetComponent<Speed>()->label, "tyre") << "other fields keep the nested template's values";
  EXPECT_FLOAT_EQ(fr->GetComponent<Speed>()->maxSpeed, 1.0f);
}

TEST_F(ResourcesTest, MissingBrokenAndCyclicTemplatesNameTheirPathAndGiveNull) {
  EXPECT_EQ(Resources::Load("nope"), nullptr);
  EXPECT_TRUE(Logged("\"nope\" not found"));
  Write("broken", R"({"name": "Car", )");
  EXPECT_EQ(Resources::Load("broken"), nullptr);
  EXPECT_TRUE(Logged("\"broken\" is broken"));
  // The template names itself as a child, so expanding it has no natural end and has to be stopped
  // by depth.
  Write("loop", R"({"name": "A", "children": [{"template": "loop"}]})");
  EXPECT_EQ(Resources::Load("loop"), nullptr);
  EXPECT_TRUE(Logged("nests templates too deeply"));
  EXPECT_EQ(Resources::Load("../etc/passwd"), nullptr);
  EXPECT_TRUE(Logged("is not a resource path"));
}

TEST_F(ResourcesTest, UnknownComponentIsSkippedWithAMessage) {
  Write("odd", R"({"name": "Odd", "components": [{"type": "NoSuchThing"}, {"type": "Speed"}]})");
  // Speed comes after the unknown entry, so finding it shows that the list was read on past the
  // skipped one.
  GameObject* o = Resources::Instantiate(*Resources::Load("odd"));
  EXPECT_NE(o->GetComponent<Speed>(), nullptr);
  EXPECT_TRUE(Logged("Unknown component type \"NoSuchThing\""));
}

TEST_F(ResourcesTest, BackgroundLoadFinishesInAFixedNumberOfFramesWithRisingProgress) {
  Write("car", R"({"name": "Car"})");
  auto req = Resources::LoadAsync("car");
  ResourceSystem system;
  engine.AddSystem(&system);
  float last = -1;
  // Three of the four frames leave the request pending with progress that does not fall, and the
  // fourth finishes it. Starting from -1 lets an initial progress of 0 pass.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(req->isDone());
    EXPECT_GE(req->progress(), last);
    last = req->progress();
    engine.Frame(1.0f / 120);
  }
  EXPECT_FALSE(req->isDone());
  engine.Frame(1.0f / 120);
  ASSERT_TRUE(req->isDone());
  EXPECT_FLOAT_EQ(req->progress(), 1.0f);
  ASSERT_NE(req->result(), nullptr);
  EXPECT_EQ(req->result()->root["name"], "Car");
  // The system is a local, while the engine is a fixture member that outlives it, so it is taken
  // out before the test returns.
  engine.RemoveSystem(&system);
}

TEST_F(ResourcesTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
  Write("s0", R"({"name": "S0", "children": [{"name": "BootThing"}]})");
  Write("s1", R"({"name": "S1", "children": [{"name": "GameThing"}]})");
  // Scene state is static, so it is reset both before and after the test.
  SceneManager::Reset();
  SceneManager::SetScenes({{"s0", nullptr}, {"s1", nullptr}});
  ResourceSystem res;
  SceneSystem scenes;
  engine.AddSystem(&res, 0);
  engine.AddSystem(&scenes, 1);
  ASSERT_TRUE(SceneManager::ActivateNow(0));
  // Keeper belongs to neither scene file. Marked as persistent, it must stay when scene 1 replaces
  // scene 0 and BootThing goes.
  GameObject* keeper = engine.scene().CreateObject("Keeper");
  engine.scene().DontDestroyOnLoad(keeper);
  EXPECT_NE(engine.scene().Find("BootThing"), nullptr);
  auto load = SceneManager::LoadSceneAsync(1);
  // The bound of ten frames turns a load that does not finish into a failed check instead of a
  // hang.
  for (int i = 0; i < 10 && !load->isDone(); ++i) engine.Frame(1.0f / 120);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(engine.scene().Find("BootThing"), nullptr);
  EXPECT_NE(engine.scene().Find("GameThing"), nullptr);
  EXPECT_NE(engine.scene().Find("Keeper"), nullptr);
  engine.RemoveSystem(&res);
  engine.RemoveSystem(&scenes);
  SceneManager::Reset();
}
