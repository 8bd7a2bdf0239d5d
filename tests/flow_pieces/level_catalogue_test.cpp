// Every level of the catalogue, built headless: it loads cleanly, its pieces chain connector to
// connector, it has a finish, and its waypoint route is continuous and runs over the road.
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "flow/pieces/end_road_markers.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_complete_box.h"
#include "flow/pieces/level_complete_check.h"
#include "flow/pieces/level_water.h"
#include "pieces_fixture.h"
#include "platform/services/waypoint_circuit.h"

namespace {

using plat::Vec3;

nlohmann::json Catalogue() {
  std::ifstream in(std::string(PLIMTOR_CONTENT_DIR) + "/levels/catalogue.json");
  if (!in) return nlohmann::json::object();
  return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> AllLevels() {
  std::vector<std::string> out;
  nlohmann::json c = Catalogue();
  if (!c.is_object()) return out;
  for (auto& [car, list] : c.items()) {
    for (auto& path : list) out.push_back(path.get<std::string>());
  }
  return out;
}

// The longest straight gap the driver's route may have between two waypoints.
constexpr float kMaxWaypointGap = 10.5f;
constexpr float kMeet = 1e-3f;

TEST(LevelCatalogue, ListsEveryCarWithAtLeastThreeLevels) {
  nlohmann::json c = Catalogue();
  ASSERT_TRUE(c.is_object()) << "content/levels/catalogue.json is missing or broken";
  EXPECT_EQ(c.size(), 22u);
  std::set<std::string> seen;
  for (int car = 0; car < 22; ++car) {
    char key[8];
    std::snprintf(key, sizeof key, "Car_%02d", car);
    ASSERT_TRUE(c.contains(key)) << key;
    EXPECT_GE(c[key].size(), 3u) << key;
    for (auto& path : c[key]) {
      const std::string p = path.get<std::string>();
      EXPECT_EQ(p.rfind(std::string("levels/") + key + "_Level_", 0), 0u) << p;
      EXPECT_TRUE(seen.insert(p).second) << "listed twice: " << p;
    }
  }
}

class LevelTemplate : public PiecesTest, public ::testing::WithParamInterface<std::string> {
 protected:
  Level* Build() {
    plat::GameObject* root = Load(GetParam());
    return root ? root->GetComponent<Level>() : nullptr;
  }

  // A ray down from just above the point meets a collider on the road layer.
  static bool OverRoad(const Vec3& p) {
    plat::RaycastHit hit;
    const int road = plat::Layers::GetMask("Road");
    return plat::Physics::Raycast(p + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), hit, 3.0f, road, plat::QueryTriggers::Ignore);
  }

  static void ExpectRouteOnRoad(const plat::WaypointCircuit& circuit) {
    ASSERT_GE(circuit.pointCount(), 2);
    for (int i = 0; i < circuit.pointCount(); ++i) {
      const Vec3 p = circuit.WorldPoint(i);
      EXPECT_TRUE(OverRoad(p)) << "waypoint " << i << " at (" << p.x << ", " << p.y << ", " << p.z
                               << ") is not over the road";
      if (i > 0) {
        const float gap = glm::length(p - circuit.WorldPoint(i - 1));
        EXPECT_GT(gap, 0.01f) << "waypoints " << i - 1 << " and " << i << " coincide";
        EXPECT_LE(gap, kMaxWaypointGap) << "gap before waypoint " << i;
      }
    }
  }
};

TEST_P(LevelTemplate, LoadsWithoutComplaints) {
  Level* level = Build();
  ASSERT_NE(level, nullptr);
  Frames(2);
  EXPECT_EQ(Complaints(), "");
}

TEST_P(LevelTemplate, PiecesChainConnectorToConnector) {
  Level* level = Build();
  ASSERT_NE(level, nullptr);
  ASSERT_GE(level->Roads.size(), 2u);
  ASSERT_NE(level->Roads[0].get(), nullptr);
  EXPECT_FALSE(level->Roads[0]->isTurn);
  int obstacles = 0;
  for (size_t i = 0; i < level->Roads.size(); ++i) {
    Road* road = level->Roads[i].get();
    ASSERT_NE(road, nullptr) << "road " << i;
    ASSERT_NE(road->Connector.get(), nullptr) << "road " << i;
    obstacles += road->isObstacleRoad ? 1 : 0;
    if (i == 0) continue;
    const plat::Transform& previous = level->Roads[i - 1]->Connector->transform();
    const Vec3 gap = road->transform().position() - previous.position();
    EXPECT_LT(glm::length(gap), kMeet) << "road " << i << " does not start at the previous connector";
    EXPECT_GT(glm::dot(road->transform().forward(), previous.forward()), 1 - 1e-4f) << "road " << i;
  }
  // With one obstacle piece or none, a failed run never offers the continue.
  EXPECT_GE(obstacles, 2);
}

TEST_P(LevelTemplate, HasOneFinishBoxOnItsRoad) {
  Level* level = Build();
  ASSERT_NE(level, nullptr);
  std::vector<LevelCompleteBox*> boxes;
  level->gameObject()->GetComponentsInChildren<LevelCompleteBox>(boxes);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(LevelRegistry::I().CurrentLevelCompleteBox.get(), boxes[0]);
  EXPECT_TRUE(boxes[0]->gameObject()->CompareTag("LevelCompleteBox"));
  auto* volume = boxes[0]->GetComponent<plat::BoxCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isTrigger());
  // The finish sits on the piece whose connector takes the end road.
  const int finishPiece = level->RoadIndexOf(boxes[0]->gameObject());
  EXPECT_EQ(finishPiece, int(level->Roads.size()) - 2);
  EXPECT_TRUE(OverRoad(boxes[0]->transform().position() - Vec3(0, 1.5f, 0)));
}

TEST_P(LevelTemplate, RouteIsContinuousAndOnTheRoad) {
  Level* level = Build();
  ASSERT_NE(level, nullptr);
  Frames(1);
  plat::WaypointCircuit* circuit = level->Circuit();
  ASSERT_NE(circuit, nullptr);
  EXPECT_FALSE(circuit->closed);
  ExpectRouteOnRoad(*circuit);
  // The route starts behind the car's start point and runs down the road from there.
  EXPECT_LT(circuit->WorldPoint(0).z, 0.0f);
  EXPECT_LT(circuit->Nearest(Vec3(0, 0.5f, 0)).offset, 0.5f);
}

// Water, where a level has it, lies under every stretch of its road, so any fall splashes.
TEST_P(LevelTemplate, WaterLiesUnderTheWholeRoad) {
  Level* level = Build();
  ASSERT_NE(level, nullptr);
  level->AddEndRoad();
  Frames(1);
  std::vector<LevelWater*> waters;
  level->gameObject()->GetComponentsInChildren<LevelWater>(waters);
  if (waters.empty()) {
    EXPECT_EQ(LevelRegistry::I().CurrentLevelWater.get(), nullptr);
    return;
  }
  ASSERT_EQ(waters.size(), 1u);
  EXPECT_EQ(LevelRegistry::I().CurrentLevelWater.get(), waters[0]);
  const plat::Transform& water = waters[0]->transform();
  EXPECT_EQ(waters[0]->gameObject()->layer(), plat::Layers::NameToLayer("Water"));
  plat::WaypointCircuit* circuit = level->Circuit();
  ASSERT_NE(circuit, nullptr);
  for (int i = 0; i < circuit->pointCount(); ++i) {
    const Vec3 local = water.InverseTransformPoint(circuit->WorldPoint(i));
    // The water is a unit box scaled to the level; inside it means within half a unit.
    EXPECT_LT(std::abs(local.x), 0.5f) << "waypoint " << i;
    EXPECT_LT(std::abs(local.z), 0.5f) << "waypoint " << i;
    EXPECT_LT(water.position().y, circuit->WorldPoint(i).y - 1.5f);
  }
  // Deep enough that a car falling in is already below the height at which a fall fails.
  EXPECT_LT(water.position().y, -1.0f);
}

TEST_P(LevelTemplate, EndRoadJoinsAtTheFinishAndExtendsTheRoute) {
  Level* level = Build();
  ASSERT_NE(level, nullptr);
  Frames(1);
  const int before = level->Circuit()->pointCount();
  const float lengthBefore = level->Circuit()->Length();
  Road* end = level->AddEndRoad();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(level->EndRoad.get(), end);
  const plat::Transform& anchor = level->Roads[level->Roads.size() - 2]->Connector->transform();
  EXPECT_LT(glm::length(end->transform().position() - anchor.position()), kMeet);
  EXPECT_NE(level->EndrRoadRampBegin.get(), nullptr);
  Frames(1);
  EXPECT_EQ(Complaints(), "");
  EXPECT_GT(level->Circuit()->pointCount(), before);
  EXPECT_GT(level->Circuit()->Length(), lengthBefore + 250.0f);
  ExpectRouteOnRoad(*level->Circuit());
  // The end road's target lies down the end road, far past the finish.
  const Vec3 target = LevelRegistry::I().CurrentEndRoadTarget;
  const Vec3 finish = LevelRegistry::I().CurrentLevelCompleteBox->transform().position();
  EXPECT_GT(glm::length(target - finish), 250.0f);
  EXPECT_TRUE(OverRoad(target));
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTemplate, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(info.param.find('/') + 1);
                         });

class CarTemplate : public PiecesTest, public ::testing::WithParamInterface<int> {};

TEST_P(CarTemplate, IsACarWithItsMarkers) {
  char path[32];
  std::snprintf(path, sizeof path, "cars/Car_%02d", GetParam());
  Load("settings/GroundDetection");  // the game scene has one; cars ask for it
  plat::GameObject* car = Load(path);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), std::string(path).substr(5));
  EXPECT_EQ(car->layer(), plat::Layers::NameToLayer("Vehicle"));
  auto* body = car->GetComponent<plat::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_GT(body->mass(), 500.0f);
  auto* hull = car->GetComponent<plat::BoxCollider>();
  ASSERT_NE(hull, nullptr);
  EXPECT_FALSE(hull->isTrigger());
  EXPECT_NE(car->FindChild("COM"), nullptr);
  plat::GameObject* check = car->FindChild("CheckVolume");
  ASSERT_NE(check, nullptr);
  EXPECT_NE(check->GetComponent<LevelCompleteCheck>(), nullptr);
  ASSERT_NE(check->GetComponent<plat::BoxCollider>(), nullptr);
  EXPECT_TRUE(check->GetComponent<plat::BoxCollider>()->isTrigger());
  Frames(1);
  EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(AllCars, CarTemplate, ::testing::Range(0, 22));

// A placeholder car set down at the start of a level rests on the road.
TEST_F(PiecesTest, CarStandsOnTheFirstPiece) {
  plat::GameObject* levelObject = Load("levels/Car_00_Level_0");
  ASSERT_NE(levelObject, nullptr);
  plat::GameObject* car = Load("cars/Car_00", levelObject);
  ASSERT_NE(car, nullptr);
  car->transform().SetPosition(Vec3(0, 0.125f, 0));
  Frames(100);
  EXPECT_NEAR(car->transform().position().y, 0.0f, 0.2f);
  EXPECT_NEAR(car->transform().position().z, 0.0f, 0.2f);
}

}  // namespace

namespace {

struct RampCase {
  const char* piece;
  float lowZ, highZ;  // along the piece, just inside the kicker's two ends
  float minRise;
};

class RampPiece : public PiecesTest, public ::testing::WithParamInterface<RampCase> {};

// The kicker rises in the driving direction: low where the car meets it, high where it leaves.
TEST_P(RampPiece, RisesAlongTheRoad) {
  const RampCase c = GetParam();
  plat::GameObject* piece = Load(c.piece);
  ASSERT_NE(piece, nullptr);
  Frames(1);
  const int road = plat::Layers::GetMask("Road");
  plat::RaycastHit low, high;
  ASSERT_TRUE(plat::Physics::Raycast(Vec3(0, 10, c.lowZ), Vec3(0, -1, 0), low, 20, road, plat::QueryTriggers::Ignore));
  ASSERT_TRUE(plat::Physics::Raycast(Vec3(0, 10, c.highZ), Vec3(0, -1, 0), high, 20, road, plat::QueryTriggers::Ignore));
  EXPECT_LT(low.point.y, 0.3f);
  EXPECT_GT(high.point.y - low.point.y, c.minRise);
  // Past the kicker the car lands back on the flat road.
  plat::RaycastHit after;
  ASSERT_TRUE(plat::Physics::Raycast(Vec3(0, 10, c.highZ + 3), Vec3(0, -1, 0), after, 20, road, plat::QueryTriggers::Ignore));
  EXPECT_NEAR(after.point.y, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pieces, RampPiece,
                         ::testing::Values(RampCase{"pieces/Ramp_24", 6.3f, 11.6f, 1.0f},
                                           RampCase{"pieces/EndRoad_00", 12.3f, 23.3f, 2.5f}));

}  // namespace

#include "vehicle/object_ground_entity.h"

namespace {
// Two surfaces on the road: asphalt by default, gravel with less grip on the obstacle pieces.
TEST_F(PiecesTest, ObstaclePiecesAreGravelAndOtherPiecesAsphalt) {
  for (const char* path : {"pieces/Obstacle_20", "pieces/Obstacle_30"}) {
    plat::GameObject* piece = Load(path);
    ASSERT_NE(piece, nullptr) << path;
    auto* entity = piece->GetComponent<ObjectGroundEntity>();
    ASSERT_NE(entity, nullptr) << path;
    ASSERT_TRUE(entity->GroundConfig) << path;
    EXPECT_EQ(entity->GroundConfig->Caption, "Gravel");
    EXPECT_LT(entity->GroundConfig->WheelStiffness, 1.0f);
    EXPECT_TRUE(entity->GroundConfig->SlipAudioClip) << "its own skid sound";
  }
  for (const char* path : {"pieces/Straight_20", "pieces/TurnLeft_90", "pieces/Ramp_24"}) {
    plat::GameObject* piece = Load(path);
    ASSERT_NE(piece, nullptr) << path;
    EXPECT_EQ(piece->GetComponent<ObjectGroundEntity>(), nullptr) << path << " takes the default asphalt";
  }
}
}  // namespace
