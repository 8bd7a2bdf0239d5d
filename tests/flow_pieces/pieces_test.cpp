// The small components of a level: registration, the finish and coin reactions of the car, the
// end road's placement, the follow-disable box and the timed helpers.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "flow/pieces/animation_speed_change.h"
#include "flow/pieces/dravo_road.h"
#include "flow/pieces/end_road_markers.h"
#include "flow/pieces/follow_disable_box.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_complete_box.h"
#include "flow/pieces/level_complete_check.h"
#include "flow/pieces/level_environment.h"
#include "flow/pieces/level_water.h"
#include "flow/pieces/on_disable_destroy.h"
#include "flow/pieces/opening_delay_cont.h"
#include "flow/pieces/way_point.h"
#include "pieces_fixture.h"
#include "platform/anim/animator.h"
#include "platform/core/handlers.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/waypoint_circuit.h"
#include "platform/tween/tween_manager.h"

namespace {

using plat::GameObject;
using plat::Vec3;

// Counts calls of the managers' operations the car's check volume uses.
struct ManagerCalls {
  // Both handlers capture this, so they must not be called once the object is gone. The destructor
  // therefore registers empty ones under the same two keys.
  ManagerCalls() {
    plat::HandlerRegistry::Register(LevelCompleteCheck::kGameComplete, [this](const plat::HandlerCall&) { ++complete; });
    plat::HandlerRegistry::Register(LevelCompleteCheck::kHitCoin, [this](const plat::HandlerCall& call) {
      ++coins;
      lastCoin = call.caller;
    });
  }
  ~ManagerCalls() {
    // Leave harmless handlers behind: the registry outlives this fixture.
    plat::HandlerRegistry::Register(LevelCompleteCheck::kGameComplete, [](const plat::HandlerCall&) {});
    plat::HandlerRegistry::Register(LevelCompleteCheck::kHitCoin, [](const plat::HandlerCall&) {});
  }
  int complete = 0;
  int coins = 0;
  GameObject* lastCoin = nullptr;
};

// Builds roads and levels in code with round lengths, so that the tests can state exact positions
// without depending on the game's own level files.
class LevelPieces : public PiecesTest {
 protected:
  // A road piece of the given length along +z with its connector at the end.
  Road* Piece(const char* name, GameObject* parent, Vec3 position, float yaw, float length) {
    // The Connector child has to exist before the Road component is added: Road finds it by name,
    // and nothing here sets the reference by hand. The waypoint sits at the connector's z, half a
    // unit above the road.
    GameObject* o = engine.scene().CreateObject(name, parent);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(Vec3(0, yaw, 0));
    GameObject* c = engine.scene().CreateObject("Connector", o);
    c->transform().SetLocalPosition(Vec3(0, 0, length));
    GameObject* wp = engine.scene().CreateObject("WayPoint", o);
    wp->transform().SetLocalPosition(Vec3(0, 0.5f, length));
    wp->AddComponent<WayPoint>();
    return o->AddComponent<Road>();
  }

  // A level root with a circuit object holding the given pieces.
  Level* MakeLevel(int pieces) {
    GameObject* root = engine.scene().CreateObject("Level");
    GameObject* roads = engine.scene().CreateObject("Roads", root);
    roads->AddComponent<plat::WaypointCircuit>()->pointsFromChildren = false;
    // The root is already in the scene when Level is added, so the circuit reference and the Roads
    // list are filled in afterwards. Tests that need the circuit's points run a frame or add an
    // end road first.
    Level* level = root->AddComponent<Level>();
    level->WaypointCircuit = plat::Ref<GameObject>(roads);
    Vec3 at(0);
    // Each piece starts where the one before it ends: piece i begins at z = 10 * i, with its
    // connector and waypoint at 10 * (i + 1). Three pieces give waypoints at z 10, 20 and 30,
    // numbers the tests below rely on.
    for (int i = 0; i < pieces; ++i) {
      Road* r = Piece(("Road_" + std::to_string(i)).c_str(), roads, at, 0, 10);
      level->Roads.emplace_back(r);
      at += Vec3(0, 0, 10);
    }
    return level;
  }

  // A small end road: its ramp marker, its far target and two waypoints.
  static plat::Template EndRoadTemplate() {
    // The template is made in memory, so no content file is read. Its positions are local to the
    // end road: joined at z 20, the target at 40 ends up at world z 60. Tests below depend on
    // these numbers.
    plat::Template t;
    t.path = "test/EndRoad";
    t.root = nlohmann::json::parse(R"({
      "name": "EndRoad", "components": [{"type": "Road"}],
      "children": [
        {"name": "Connector", "position": [0, 0, 50]},
        {"name": "RampBegin", "position": [0, 0, 5], "components": [{"type": "EndrRoadRampBegin"}]},
        {"name": "Target", "position": [0, 0, 40], "components": [{"type": "EndRoadTarget"}]},
        {"name": "WP_0", "position": [0, 0.5, 20], "components": [{"type": "WayPoint"}]},
        {"name": "WP_1", "position": [0, 0.5, 40], "components": [{"type": "WayPoint"}]}
      ]})");
    return t;
  }
};

TEST_F(LevelPieces, RoadTakesItsConnectorChildrenByName) {
  // The tree is built detached so that both children are there when Attach brings the road to life
  // and it looks them up. With both present, PlacementPoint prefers the fake connector.
  GameObject* o = engine.scene().CreateDetached("Piece");
  GameObject* c = engine.scene().CreateDetached("Connector", o);
  GameObject* fake = engine.scene().CreateDetached("FakeConnector", o);
  Road* road = o->AddComponent<Road>();
  engine.scene().Attach(o);
  EXPECT_EQ(road->Connector.get(), c);
  EXPECT_EQ(road->FakeConnector.get(), fake);
  EXPECT_EQ(road->PlacementPoint(), fake);
}

TEST_F(LevelPieces, PlacementIsMidwayToTheFakeConnectorOrElseTheConnector) {
  GameObject* o = engine.scene().CreateObject("Piece");
  o->transform().SetPosition(Vec3(2, 3, 4));
  GameObject* c = engine.scene().CreateObject("Connector", o);
  c->transform().SetLocalPosition(Vec3(0, 1, 20));
  Road* road = o->AddComponent<Road>();
  road->Connector = plat::Ref<GameObject>(c);
  // The connector is at world (2, 4, 24), so halfway from the piece at (2, 3, 4) is x 2 and z 14.
  // The height is not averaged: y is the argument, 0.25.
  EXPECT_EQ(road->PlacementPosition(0.25f), Vec3(2, 0.25f, 14));
  GameObject* fake = engine.scene().CreateObject("FakeConnector", o);
  fake->transform().SetLocalPosition(Vec3(4, 0, 8));
  road->FakeConnector = plat::Ref<GameObject>(fake);
  // The fake connector is at world (6, 3, 12) and now takes precedence, which gives x (2 + 6) / 2
  // = 4 and z (4 + 12) / 2 = 8.
  EXPECT_EQ(road->PlacementPosition(0.25f), Vec3(4, 0.25f, 8));
}

TEST_F(LevelPieces, TwoPieceLevelPutsTheEndRoadAtTheFirstConnector) {
  Level* level = MakeLevel(2);
  // Turning the first piece swings its connector from (0, 0, 10) to (10, 0, 0), while the second
  // piece stays put. The end road must follow the connector in both position and heading, so its
  // forward becomes +x.
  level->Roads[0]->gameObject()->transform().SetEulerAngles(Vec3(0, 90, 0));
  Road* end = level->AddEndRoad(EndRoadTemplate());
  ASSERT_NE(end, nullptr);
  const plat::Transform& anchor = level->Roads[0]->Connector->transform();
  EXPECT_LT(glm::length(end->transform().position() - anchor.position()), 1e-4f);
  EXPECT_GT(glm::dot(end->transform().forward(), Vec3(1, 0, 0)), 0.9999f);
  // It takes the last piece's place among the circuit's children.
  EXPECT_EQ(end->gameObject()->parent(), level->WaypointCircuit.get());
  EXPECT_EQ(end->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(level->Roads[1]->transform().GetSiblingIndex(), 2);
  EXPECT_EQ(level->EndRoad.get(), end);
  // An object under the end road answers -2, which keeps it apart from the piece indices and from
  // the -1 given for an object on no road.
  EXPECT_EQ(level->RoadIndexOf(end->gameObject()->FindChild("WP_0")), -2);
}

TEST_F(LevelPieces, EndRoadMarkersRegister) {
  Level* level = MakeLevel(3);
  Road* end = level->AddEndRoad(EndRoadTemplate());
  ASSERT_NE(end, nullptr);
  // Unlike the target, the ramp marker is expected as soon as AddEndRoad returns, before any frame
  // has run.
  ASSERT_NE(level->EndrRoadRampBegin.get(), nullptr);
  EXPECT_EQ(level->EndrRoadRampBegin->gameObject(), end->gameObject()->FindChild("RampBegin"));
  // The target registers on its first frame, where the end road was moved to.
  Frames(1);
  // The join is the connector of the last piece but one. Of three pieces that is Roads[1], which
  // runs from z 10 to 20, and the target lies 40 further on.
  EXPECT_LT(glm::length(LevelRegistry::I().CurrentEndRoadTarget - Vec3(0, 0, 20 + 40)), 1e-4f);
  EXPECT_EQ(LevelRegistry::I().CurrentEndRoadTargetObject.get(), end->gameObject()->FindChild("Target"));
}

TEST_F(LevelPieces, EndRoadWaypointsJoinTheRouteBeforeTheLastPiece) {
  Level* level = MakeLevel(3);
  Frames(1);
  ASSERT_EQ(level->Circuit()->pointCount(), 3);
  level->AddEndRoad(EndRoadTemplate());
  // Pieces 0 and 1, then the end road's two points, then the last piece's.
  ASSERT_EQ(level->Circuit()->pointCount(), 5);
  // The end road starts at z 20, so its waypoints at local 20 and 40 land at 40 and 60. The last
  // piece's point at 30 still follows them, since the route goes by the order of the circuit's
  // children and not by distance. The new points must show at once, with no frame in between.
  EXPECT_NEAR(level->Circuit()->WorldPoint(2).z, 40.0f, 1e-4f);
  EXPECT_NEAR(level->Circuit()->WorldPoint(3).z, 60.0f, 1e-4f);
  EXPECT_NEAR(level->Circuit()->WorldPoint(4).z, 30.0f, 1e-4f);
}

TEST_F(LevelPieces, EndRoadNeedsTwoPiecesAndAConnector) {
  // With a single piece there is no last piece but one to join to. The call must then return null,
  // leave EndRoad empty and log the reason.
  Level* level = MakeLevel(1);
  EXPECT_EQ(level->AddEndRoad(EndRoadTemplate()), nullptr);
  EXPECT_EQ(level->EndRoad.get(), nullptr);
  EXPECT_NE(Complaints().find("at least two road pieces"), std::string::npos);

  // Cleared so that the second search sees just the messages of the second refusal.
  plat::Log::ClearEntries();
  Level* other = MakeLevel(2);
  // Of two pieces, Roads[0] is the one whose connector would take the end road, so this is the
  // reference to remove.
  other->Roads[0]->Connector.reset();
  EXPECT_EQ(other->AddEndRoad(EndRoadTemplate()), nullptr);
  EXPECT_NE(Complaints().find("no connector"), std::string::npos);
}

TEST_F(LevelPieces, RoadIndexLookups) {
  Level* level = MakeLevel(3);
  // A child object counts as part of its road, so the connector of the third piece gives 2.
  // RoadAtClamped accepts numbers outside the list: -5 becomes the first piece and 99 the last.
  EXPECT_EQ(level->RoadIndexOf(level->Roads[2]->Connector.get()), 2);
  EXPECT_EQ(level->RoadIndexOf(level->Roads[0]->gameObject()), 0);
  EXPECT_EQ(level->RoadIndexOf(engine.scene().CreateObject("Elsewhere")), -1);
  EXPECT_EQ(level->RoadAtClamped(-5), level->Roads[0].get());
  EXPECT_EQ(level->RoadAtClamped(99), level->Roads[2].get());
}

TEST_F(LevelPieces, LevelRegistersAsCurrentUntilDestroyed) {
  Level* level = MakeLevel(2);
  EXPECT_EQ(LevelRegistry::I().CurrentLevel.get(), level);
  engine.scene().Destroy(level->gameObject());
  // The registry is read after a full frame, which gives the destruction time to take effect.
  Frames(1);
  EXPECT_EQ(LevelRegistry::I().CurrentLevel.get(), nullptr);
}

TEST_F(LevelPieces, FinishBoxAndWaterRegisterAndFadeWithTheirObjects) {
  GameObject* box = engine.scene().CreateDetached("Finish");
  // The tag is set before the object is attached, because the box reports a missing tag when it
  // comes alive and the test expects an empty log.
  box->SetTag("LevelCompleteBox");
  auto* finish = box->AddComponent<LevelCompleteBox>();
  GameObject* lake = engine.scene().CreateDetached("Water");
  auto* water = lake->AddComponent<LevelWater>();
  EXPECT_EQ(LevelRegistry::I().CurrentLevelCompleteBox.get(), nullptr);  // not created yet
  engine.scene().Attach(box);
  engine.scene().Attach(lake);
  EXPECT_EQ(LevelRegistry::I().CurrentLevelCompleteBox.get(), finish);
  EXPECT_EQ(LevelRegistry::I().CurrentLevelWater.get(), water);
  EXPECT_EQ(Complaints(), "");
  engine.scene().Destroy(box);
  engine.scene().Destroy(lake);
  Frames(1);
  EXPECT_EQ(LevelRegistry::I().CurrentLevelCompleteBox.get(), nullptr);
  EXPECT_EQ(LevelRegistry::I().CurrentLevelWater.get(), nullptr);
}

TEST_F(LevelPieces, UntaggedFinishBoxIsReported) {
  // This object is already in the scene, so adding the component is enough to trigger the tag
  // check; the complaint is in the log without a frame.
  engine.scene().CreateObject("Finish")->AddComponent<LevelCompleteBox>();
  EXPECT_NE(Complaints().find("not tagged"), std::string::npos);
}

TEST_F(LevelPieces, CheckVolumeReactsByTag) {
  ManagerCalls calls;
  auto* check = engine.scene().CreateObject("CheckVolume")->AddComponent<LevelCompleteCheck>();
  GameObject* finish = engine.scene().CreateObject("Finish");
  finish->SetTag("LevelCompleteBox");
  GameObject* coin = engine.scene().CreateObject("Coin");
  coin->SetTag("Coin");
  GameObject* other = engine.scene().CreateObject("Barrier");
  other->SetTag("Barrier");

  // OnEntered is called directly, without colliders or frames, so this tests just the choice by
  // tag. The barrier comes first to show that an object with another tag reaches neither handler.
  check->OnEntered(*other);
  EXPECT_EQ(calls.complete, 0);
  EXPECT_EQ(calls.coins, 0);
  check->OnEntered(*coin);
  check->OnEntered(*finish);
  EXPECT_EQ(calls.complete, 1);
  EXPECT_EQ(calls.coins, 1);
  EXPECT_EQ(calls.lastCoin, coin);
}

// The real thing: a car driven through the finish box and a coin in the same step.
TEST_F(LevelPieces, CarDrivingThroughTheFinishCompletesOnceAndTakesTheCoinOnce) {
  ManagerCalls calls;
  GameObject* ground = engine.scene().CreateObject("Ground");
  // The box is 1 high and centred at -0.5, which puts its top face at y 0. It reaches from z -100
  // to 100, longer than the drive.
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<plat::BoxCollider>()->size = Vec3(20, 1, 200);

  GameObject* finish = engine.scene().CreateObject("Finish");
  finish->SetTag("LevelCompleteBox");
  finish->transform().SetPosition(Vec3(0, 2, 10));
  auto* finishVolume = finish->AddComponent<plat::BoxCollider>();
  finishVolume->size = Vec3(6, 4, 1);
  finishVolume->SetTrigger(true);
  finish->AddComponent<LevelCompleteBox>();

  GameObject* coin = engine.scene().CreateObject("Coin");
  coin->SetTag("Coin");
  // The coin spans z 9.7 to 10.3, inside the finish volume's 9.5 to 10.5, so the car is in both at
  // once and neither reaction may suppress or repeat the other.
  coin->transform().SetPosition(Vec3(0, 1, 10));
  auto* coinVolume = coin->AddComponent<plat::SphereCollider>();
  coinVolume->radius = 0.3f;
  coinVolume->SetTrigger(true);

  // Loaded before the car, because cars ask for the ground detection.
  Load("settings/GroundDetection");
  GameObject* car = Load("cars/Car_03");
  ASSERT_NE(car, nullptr);
  // No road circuit here: the test pushes the car itself instead of its driver.
  for (const auto& c : car->components()) {
    if (std::string(c->TypeName()) == "UserInput") c->SetEnabled(false);
  }
  car->transform().SetPosition(Vec3(0, 0.1f, 0));
  auto* body = car->GetComponent<plat::Rigidbody>();
  // A few frames let the car settle from its starting height before it is pushed.
  Frames(5);
  body->SetVelocity(Vec3(0, 0, 8));
  // 150 frames of 0.02 s at 8 units per second cover about 24 units, well past the finish at 10
  // and the 15 checked below. The speed is set again each frame so that friction cannot slow the
  // car, while the vertical part is kept for gravity and the suspension. One frame moves it 0.16,
  // too little to jump over a volume.
  for (int i = 0; i < 150; ++i) {
    body->SetVelocity(Vec3(0, body->velocity().y, 8));
    Frames(1);
  }
  EXPECT_GT(car->transform().position().z, 15.0f);
  EXPECT_EQ(calls.complete, 1);
  EXPECT_EQ(calls.coins, 1);
  EXPECT_EQ(calls.lastCoin, coin);
}

TEST_F(LevelPieces, FollowDisableBoxActsOnceAndOnlyForVehicles) {
  int disabled = 0;
  LevelRegistry::I().FollowDisabled.Add([&] { ++disabled; });
  GameObject* o = engine.scene().CreateDetached("FollowDisable");
  auto* renderer = o->AddComponent<plat::MeshRenderer>();
  auto* volume = o->AddComponent<plat::BoxCollider>();
  volume->SetTrigger(true);
  auto* box = o->AddComponent<FollowDisableBox>();
  // The renderer and the volume are added before the object goes live. Attaching it must switch
  // the renderer off, so the box does not show in the game.
  engine.scene().Attach(o);
  EXPECT_FALSE(renderer->enabled());

  GameObject* debris = engine.scene().CreateObject("Debris");
  debris->SetLayer(plat::Layers::NameToLayer("Obstacle"));
  GameObject* car = engine.scene().CreateObject("Car");
  car->SetLayer(plat::Layers::NameToLayer("Vehicle"));

  // The debris goes first to prove that a refused object does not use up the single reaction: the
  // volume stays enabled and the car is still accepted afterwards. The car's second entry returns
  // false and leaves the count at 1.
  EXPECT_FALSE(box->OnEntered(*debris));
  EXPECT_EQ(disabled, 0);
  EXPECT_TRUE(volume->enabled());
  EXPECT_TRUE(box->OnEntered(*car));
  EXPECT_FALSE(box->OnEntered(*car));
  EXPECT_EQ(disabled, 1);
  EXPECT_FALSE(volume->enabled());
}

TEST_F(LevelPieces, EnvironmentRemovesItself) {
  GameObject* env = engine.scene().CreateObject("Environment");
  engine.scene().CreateObject("Tree", env);
  // The reference turns false once the object is destroyed, which a raw pointer could not show.
  plat::Ref<GameObject> ref(env);
  env->AddComponent<LevelEnvironment>();
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LevelPieces, DisablingRemovesTheObject) {
  GameObject* o = engine.scene().CreateObject("Temporary");
  o->AddComponent<OnDisableDestroy>();
  plat::Ref<GameObject> ref(o);
  // A frame with the object still active shows that it stays until something disables it.
  Frames(1);
  EXPECT_TRUE(ref);
  o->SetActive(false);
  Frames(1);
  EXPECT_FALSE(ref);
}

struct OpeningCase {
  float delay;
  // One less than delay / 0.02: 0.2 s is 10 frames, so 9 are checked, and 0.5 s is 25, so 24. The
  // frame on the boundary is left out, as rounding could tip it either way.
  int hiddenFrames;  // frames of 0.02 s in which the child stays hidden
};

class OpeningDelay : public LevelPieces, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningDelay, HidesTheChildThenGrowsIt) {
  const OpeningCase c = GetParam();
  GameObject* o = engine.scene().CreateDetached("Opening");
  GameObject* child = engine.scene().CreateDetached("Content", o);
  engine.scene().CreateDetached("Second", o);
  // The delay is set while the object is detached, so it is in place when Attach starts the
  // component. The first child must be hidden at once, even with a delay of 0.
  o->AddComponent<OpeningDelayCont>()->Delay = c.delay;
  engine.scene().Attach(o);
  EXPECT_FALSE(child->activeSelf());
  for (int i = 0; i < c.hiddenFrames; ++i) {
    Frames(1);
    EXPECT_FALSE(child->activeSelf()) << "frame " << i;
  }
  // Two frames carry the time past the boundary frame: for 0.2 s, 9 + 2 = 11 frames or 0.22 s. The
  // child must be active by then but still below half its size, which shows that it grows and does
  // not pop up at full scale.
  Frames(2);
  ASSERT_TRUE(child->activeSelf());
  EXPECT_LT(child->transform().localScale().x, 0.5f);
  Frames(30);  // 0.6 s
  EXPECT_NEAR(child->transform().localScale().x, 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Delays, OpeningDelay,
                         ::testing::Values(OpeningCase{0.0f, 0}, OpeningCase{0.2f, 9}, OpeningCase{0.5f, 24}));

TEST_F(LevelPieces, DravoRoadLandsOnWholeNumbersInRange) {
  // A fixed seed makes the positions the same on each run. 200 objects with three axes give 600
  // values over the 20 whole numbers from -10 to 9, about 30 apiece if evenly spread, so both ends
  // can be expected to turn up.
  plat::Random::InitState(7);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = engine.scene().CreateObject("Dravo");
    o->AddComponent<DravoRoad>();
    objects.push_back(o);
  }
  Frames(1);
  bool sawLow = false, sawHigh = false;
  for (GameObject* o : objects) {
    const Vec3 p = o->transform().position();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(p[axis], std::floor(p[axis]));
      EXPECT_GE(p[axis], -10.0f);
      EXPECT_LE(p[axis], 9.0f);
      // Noting both ends catches a range that is too narrow, which the bounds checks above would
      // let through.
      sawLow |= p[axis] == -10.0f;
      sawHigh |= p[axis] == 9.0f;
    }
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
}

}  // namespace

namespace {

TEST_F(LevelPieces, AnimationSpeedReachesEveryAnimatorBelow) {
  GameObject* piece = engine.scene().CreateDetached("Piece");
  GameObject* press = engine.scene().CreateDetached("Press", piece);
  GameObject* hammer = engine.scene().CreateDetached("Hammer", press);
  hammer->SetActive(false);  // an inactive trap still runs at the new speed once switched on
  auto* a = press->AddComponent<plat::Animator>();
  auto* b = hammer->AddComponent<plat::Animator>();
  GameObject* outside = engine.scene().CreateObject("Elsewhere");
  auto* c = outside->AddComponent<plat::Animator>();
  // Speed is set before Attach, as the component passes it on when it comes alive; the checks
  // follow without a frame. The hammer, two levels down and inactive, must get it too, while the
  // animator outside the piece keeps its default of 1.
  piece->AddComponent<AnimationSpeedChange>()->Speed = 2.5f;
  engine.scene().Attach(piece);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_FLOAT_EQ(b->speed, 2.5f);
  EXPECT_FLOAT_EQ(c->speed, 1.0f);
}

}  // namespace
