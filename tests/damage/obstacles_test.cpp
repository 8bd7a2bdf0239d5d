// Obstacles and traps: the staggered phases of animated rows, the log launcher's rhythm and the
// logs' clean-up, the barrier line's numbers and single payout, walls and panes that break, the
// ball wall's grace second, and spectators that fall and cheer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "damage/animated_traps.h"
#include "damage/barrier.h"
#include "damage/breakable_obstacles.h"
#include "damage/roll_trap.h"
#include "damage/spectators.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh.h"
#include "platform/resources/resources.h"

using plat::Vec3;

namespace {

// Every clip name the traps play, each a plain loop.
plat::AnimControllerPtr TrapClips() {
  nlohmann::json states = nlohmann::json::object();
  for (const char* name : {"Press", "press_dik", "press_dik_00", "DiskSilindir", "Idle", "Win_0", "Win_1", "Win_2",
                           "Win_3", "Win_4", "Win_5"}) {
    // Nested braces turn into JSON here: pairs that start with a string become an object, the
    // extra pair around them an array holding one track, and each key a [time, value] pair. The
    // clip lifts its object from y 0 to 1 in one second.
    states[name] = {{"duration", 1.0}, {"loop", true},
                    {"tracks", {{{"path", ""}, {"property", "position"}, {"keys", {{0.0, {0, 0, 0}}, {1.0, {0, 1, 0}}}}}}}};
  }
  return plat::AnimController::FromJson({{"default", "DiskSilindir"}, {"states", states}}, "test");
}

// Gives each test a fresh engine and physics world, a cleared clock and log, and one clip
// controller shared by every animator. Most tests build their obstacle by hand and call its
// trigger or collision handler directly, so no car has to be driven into it.
class ObstaclesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    plat::Log::ClearEntries();
    // The launcher test loads its log template by path, which is looked up under this directory.
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // A trap object with `count` animated children, left inactive so the trap can be added first.
  plat::GameObject* Row(int count, std::vector<plat::Animator*>& animators) {
    plat::GameObject* row = engine.scene().CreateObject("Row");
    row->SetActive(false);
    for (int i = 0; i < count; ++i) {
      plat::GameObject* c = engine.scene().CreateObject("Piece_" + std::to_string(i), row);
      auto* a = c->AddComponent<plat::Animator>();
      a->SetController(clips);
      // Kept in child order, so animators[i] matches entry i of a case's expected phases.
      animators.push_back(a);
    }
    return row;
  }
  plat::Engine engine;
  plat::PhysicsWorld world{engine};
  plat::AnimControllerPtr clips = TrapClips();
};

// Each piece starts a fixed step behind the one before. Rows in pairs use the pair's index: press
// 4 is in pair 2, so its phase is 2 * -0.1 = -0.2. Cylinders one after another step by -0.05, so
// number 3 starts at -0.15.
TEST_F(ObstaclesTest, RowsStartTheirPiecesOnStaggeredPhases) {
  struct Case {
    const char* what;
    int count;
    // Adds the trap and sets its fields while the row is still inactive, so they are in place when
    // it wakes.
    std::function<void(plat::GameObject&)> add;
    const char* state;
    std::vector<float> phases;
    float speed;
  } cases[] = {
      {"presses in pairs", 6, [](plat::GameObject& o) { o.AddComponent<PressCont>(); }, "Press",
       {0, 0, -0.1f, -0.1f, -0.2f, -0.2f}, 1},
      {"tall presses", 3, [](plat::GameObject& o) { o.AddComponent<PressDikCont>(); }, "press_dik", {0, -0.1f, -0.2f}, 0.5f},
      {"hammers", 3, [](plat::GameObject& o) { o.AddComponent<press_multiple_00>()->AnimationSpeed = 2; }, "press_dik_00",
       {0, -0.1f, -0.2f}, 2},
      {"cylinders one after another", 5,
       [](plat::GameObject& o) { o.AddComponent<DikSilindirCont>()->isLeftRight = false; }, "DiskSilindir",
       {0, -0.05f, -0.1f, -0.15f, -0.2f}, 0.5f},
      {"cylinders in pairs", 4, [](plat::GameObject& o) { o.AddComponent<DikSilindirCont>(); }, "DiskSilindir",
       {0, 0, -0.1f, -0.1f}, 0.5f},
  };
  for (const Case& c : cases) {
    std::vector<plat::Animator*> animators;
    plat::GameObject* row = Row(c.count, animators);
    c.add(*row);
    // Waking the row starts the clips. No frame runs before the checks, so normalizedTime() still
    // shows the bare starting phase.
    row->SetActive(true);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(animators[i]->currentStateName(), c.state) << c.what << " " << i;
      EXPECT_NEAR(animators[i]->normalizedTime(), c.phases[i], 1e-6f) << c.what << " " << i;
      EXPECT_FLOAT_EQ(animators[i]->speed, c.speed) << c.what << " " << i;
    }
  }
}

// At 0.02 s a frame, 99 frames reach 1.98 s with no log, 101 reach 2.02 s with one, and 201 reach
// 4.02 s with two. Stepping two frames past 1.98 keeps the check off the exact two-second mark,
// where rounding in the summed time could decide it.
TEST_F(ObstaclesTest, LauncherFiresALogEveryTwoSecondsBackAlongItsFacing) {
  plat::GameObject* launcher = engine.scene().CreateObject("Launcher");
  launcher->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // facing +x
  auto* trap = launcher->AddComponent<roll_trap>();
  trap->RollTemplate = "obstacles/Log";
  Frames(99);  // 1.98 s
  EXPECT_EQ(trap->Launched(), 0);
  Frames(2);
  ASSERT_EQ(trap->Launched(), 1);
  // A launched log becomes a child of the launcher, the newest one last.
  auto* log = launcher->children().back()->GetComponent<plat::Rigidbody>();
  ASSERT_NE(log, nullptr);
  // The launcher faces +x, so a log sent backwards has negative x speed. The margin leaves room
  // for what physics changes in the frames since launch.
  EXPECT_NEAR(log->velocity().x, -7, 0.3f);
  Frames(100);
  EXPECT_EQ(trap->Launched(), 2);
}

TEST_F(ObstaclesTest, LauncherWithoutItsTemplateSaysSoOnce) {
  auto* trap = engine.scene().CreateObject("Launcher")->AddComponent<roll_trap>();
  trap->RollTemplate = "obstacles/NoSuchLog";
  // 6.4 s covers the launches due at 2, 4 and 6 s, so a warning repeated at each try would be
  // counted.
  Frames(320);
  EXPECT_EQ(trap->Launched(), 0);
  int lines = 0;
  // The comparison adds 1 for each entry that carries the launcher's object name in brackets.
  for (const auto& e : plat::Log::Entries()) lines += e.message.find("[Launcher]") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// The log has no rigidbody, so it stays where the test puts it. After ten frames at the origin it
// is moved below -10, and 45 frames, 0.9 s, must be enough for it to go.
TEST_F(ObstaclesTest, FallenLogIsRemovedWithinASecond) {
  plat::GameObject* log = engine.scene().CreateObject("Log");
  log->AddComponent<Roll>();
  plat::Ref<plat::GameObject> ref(log);
  Frames(10);
  log->transform().SetPosition({0, -10.5f, 0});
  Frames(45);
  EXPECT_FALSE(ref) << "a log below -10 goes within a second";
}

// A barrier's number is its place in the line plus two, so the first shows 2x and the fifth 6x. A
// hit swaps the whole mesh for the parts and hides the label.
TEST_F(ObstaclesTest, BarriersAreNumberedFromTwoAndPayOnce) {
  plat::GameObject* line = engine.scene().CreateObject("BarrierCont");
  std::vector<Barrier_01*> barriers;
  for (int i = 0; i < 5; ++i) {
    plat::GameObject* b = engine.scene().CreateObject("Barrier_" + std::to_string(i), line);
    auto* barrier = b->AddComponent<Barrier_01>();
    plat::GameObject* label = engine.scene().CreateObject("Label", b);
    barrier->ComboNumberText = plat::Ref<plat::TextMesh>(label->AddComponent<plat::TextMesh>());
    barrier->OrjMesh = plat::Ref<plat::GameObject>(engine.scene().CreateObject("Whole", b));
    plat::GameObject* parts = engine.scene().CreateObject("Parts", b);
    // The parts start hidden, so finding them active later shows that the hit revealed them.
    parts->SetActive(false);
    barrier->PartsCont = plat::Ref<plat::GameObject>(parts);
    barriers.push_back(barrier);
  }
  // The labels are read only after this frame, which gives the barriers their chance to number
  // themselves.
  Frames(1);
  EXPECT_EQ(barriers[0]->ComboNumberText->text(), "2x");
  EXPECT_EQ(barriers[4]->ComboNumberText->text(), "6x");
  auto* car = engine.scene().CreateObject("Car")->AddComponent<plat::BoxCollider>();
  barriers[1]->OnTriggerEnter(*car);
  EXPECT_TRUE(barriers[1]->IsHit());
  EXPECT_FALSE(barriers[1]->OrjMesh->activeSelf());
  EXPECT_TRUE(barriers[1]->PartsCont->activeSelf());
  EXPECT_FALSE(barriers[1]->ComboNumberText->gameObject()->activeSelf());
  // A second pass through the broken barrier changes nothing.
  barriers[1]->PartsCont->SetActive(false);
  // The parts were just hidden by hand. A handler that ran its break again would show them once
  // more.
  barriers[1]->OnTriggerEnter(*car);
  EXPECT_FALSE(barriers[1]->PartsCont->activeSelf());
}

// The blocks are kinematic and hang in place until the wall's trigger is entered, which releases
// them all to physics. Five frames beforehand show that they don't fall by themselves.
TEST_F(ObstaclesTest, WallBlocksFallLooseWhenReached) {
  plat::GameObject* wall = engine.scene().CreateObject("Wall");
  auto* trigger = wall->AddComponent<plat::BoxCollider>();
  trigger->SetTrigger(true);
  std::vector<plat::Rigidbody*> blocks;
  for (int i = 0; i < 3; ++i) {
    plat::GameObject* b = engine.scene().CreateObject("Block", wall);
    b->transform().SetLocalPosition({float(i), 2, 0});
    b->AddComponent<plat::BoxCollider>();
    auto* body = b->AddComponent<plat::Rigidbody>();
    body->SetKinematic(true);
    blocks.push_back(body);
  }
  auto* obstacle = wall->AddComponent<ObstacleWall>();
  Frames(5);
  EXPECT_FALSE(obstacle->IsBroken());
  auto* car = engine.scene().CreateObject("Car")->AddComponent<plat::BoxCollider>();
  obstacle->OnTriggerEnter(*car);
  EXPECT_TRUE(obstacle->IsBroken());
  // With the trigger off, the broken wall can't be entered a second time.
  EXPECT_FALSE(trigger->enabled());
  Frames(25);
  for (plat::Rigidbody* b : blocks) {
    EXPECT_FALSE(b->isKinematic());
    // Blocks began at height 2, and 25 frames give them half a second to drop below it.
    EXPECT_LT(b->transform().position().y, 2) << "the block falls";
  }
}

// Breaking hides the whole pane, shows the broken one and lets its shards loose in the scene
// without a parent. They must fly apart at first and be gone soon after.
TEST_F(ObstaclesTest, GlassPaneShattersAndItsPiecesGo) {
  plat::GameObject* pane = engine.scene().CreateObject("Pane");
  auto* glass = pane->AddComponent<ObstacleGlassHammer>();
  glass->Glass = plat::Ref<plat::GameObject>(engine.scene().CreateObject("Glass", pane));
  plat::GameObject* broken = engine.scene().CreateObject("Broken", pane);
  broken->SetActive(false);
  glass->BrokenGlassCont = plat::Ref<plat::GameObject>(broken);
  std::vector<plat::Ref<plat::GameObject>> shards;
  for (int i = 0; i < 4; ++i) {
    plat::GameObject* s = engine.scene().CreateObject("Shard", broken);
    // Spreads the four shards evenly about the pane's centre, at x -1.5, -0.5, 0.5 and 1.5.
    s->transform().SetLocalPosition({float(i) - 1.5f, 1, 0});
    s->AddComponent<plat::BoxCollider>();
    glass->Rigidbodies.emplace_back(s->AddComponent<plat::Rigidbody>());
    shards.emplace_back(s);
  }
  Frames(2);
  auto* car = engine.scene().CreateObject("Car")->AddComponent<plat::BoxCollider>();
  glass->OnTriggerEnter(*car);
  EXPECT_FALSE(glass->Glass->activeSelf());
  EXPECT_TRUE(broken->activeSelf());
  for (auto& s : shards) EXPECT_EQ(s->parent(), nullptr);
  Frames(2);
  // Under earth gravity, two frames of falling give only about 0.4 of speed, so passing 0.5 takes
  // a push as well.
  for (auto& s : shards) EXPECT_GT(glm::length(s->GetComponent<plat::Rigidbody>()->velocity()), 0.5f);
  // Together with the two frames above this is 5.24 s since the break, a little over the pieces'
  // five seconds.
  Frames(260);  // 5.2 s
  for (auto& s : shards) EXPECT_FALSE(s) << "every piece is gone within five seconds";
}

// Neither Glass nor BrokenGlassCont is set. The trigger must then leave the pane unbroken and log
// a single line naming the object.
TEST_F(ObstaclesTest, PaneWithoutItsChildrenStaysWholeAndSaysSo) {
  plat::GameObject* pane = engine.scene().CreateObject("BarePane");
  auto* glass = pane->AddComponent<ObstacleGlassHammer>();
  Frames(1);
  auto* car = engine.scene().CreateObject("Car")->AddComponent<plat::BoxCollider>();
  glass->OnTriggerEnter(*car);
  EXPECT_FALSE(glass->IsBroken());
  // Has to stop the test on failure, because the next line reads entry 0.
  ASSERT_EQ(plat::Log::Entries().size(), 1u);
  EXPECT_NE(plat::Log::Entries()[0].message.find("[BarePane]"), std::string::npos);
}

// The wall's collider is off at 0.5 s and back on at 1.1 s, so contacts in its first second don't
// count. After that a collision swaps the wall for its broken version and frees the ball.
TEST_F(ObstaclesTest, BallWallIgnoresItsFirstSecondThenBreaks) {
  plat::GameObject* root = engine.scene().CreateObject("BallWallRoot");
  plat::GameObject* wallObject = engine.scene().CreateObject("Wall", root);
  auto* collider = wallObject->AddComponent<plat::BoxCollider>();
  // Broken version and ball hang under the root, beside the wall. As children of the wall they
  // would go inactive with it when it breaks.
  plat::GameObject* broken = engine.scene().CreateObject("Broken", root);
  broken->SetActive(false);
  plat::GameObject* ball = engine.scene().CreateObject("Ball", root);
  ball->AddComponent<plat::BoxCollider>();
  auto* ballBody = ball->AddComponent<plat::Rigidbody>();
  ballBody->SetKinematic(true);
  auto* wall = wallObject->AddComponent<ObstacleRollBallWall>();
  wall->roll_ball_wall_broken = plat::Ref<plat::GameObject>(broken);
  wall->BallRigidbodies.emplace_back(ballBody);
  Frames(25);
  EXPECT_FALSE(collider->enabled()) << "half a second after being shown";
  Frames(30);
  EXPECT_TRUE(collider->enabled());
  // An empty collision is enough, as breaking here doesn't depend on what struck the wall.
  wall->OnCollisionEnter(plat::Collision{});
  EXPECT_TRUE(wall->IsBroken());
  EXPECT_TRUE(broken->activeSelf());
  EXPECT_FALSE(wallObject->activeSelf());
  EXPECT_FALSE(ballBody->isKinematic());
}

TEST_F(ObstaclesTest, SpectatorsIdleOutOfStepFallWhenHitAndCheer) {
  plat::GameObject* group = engine.scene().CreateObject("Characters");
  // Kept inactive while it is filled, so that the group wakes with CharacterArray complete.
  group->SetActive(false);
  auto* characters = group->AddComponent<Characters>();
  std::vector<Character*> people;
  std::vector<plat::Rigidbody*> limbs;
  for (int i = 0; i < 3; ++i) {
    plat::GameObject* p = engine.scene().CreateObject("Spectator", group);
    p->AddComponent<plat::BoxCollider>()->SetTrigger(true);
    plat::GameObject* rig = engine.scene().CreateObject("Rig", p);
    rig->AddComponent<plat::Animator>()->SetController(clips);
    plat::GameObject* torso = engine.scene().CreateObject("Body", rig);
    torso->AddComponent<plat::BoxCollider>();
    auto* body = torso->AddComponent<plat::Rigidbody>();
    // The limb is held still while the spectator stands, and becoming non-kinematic is the sign of
    // a ragdoll.
    body->SetKinematic(true);
    limbs.push_back(body);
    people.push_back(p->AddComponent<Character>());
    characters->CharacterArray.emplace_back(people.back());
  }
  group->SetActive(true);
  EXPECT_EQ(Characters::I(), characters);
  for (Character* c : people) EXPECT_EQ(c->animator()->currentStateName(), "Idle");
  // Same clip but different phases, so the crowd doesn't move as one.
  EXPECT_NE(people[0]->animator()->normalizedTime(), people[1]->animator()->normalizedTime());

  // Knocked over the way the car's check volume does it: hit box and animator off.
  people[1]->GetComponent<plat::BoxCollider>()->SetEnabled(false);
  people[1]->animator()->SetEnabled(false);
  // The spectator isn't told of the hit. It finds its hit box and animator off during a frame and
  // lets its limbs go, while its neighbour stays standing.
  Frames(2);
  EXPECT_TRUE(people[1]->IsRagdoll());
  EXPECT_FALSE(limbs[1]->isKinematic());
  EXPECT_TRUE(limbs[0]->isKinematic());

  characters->WinAnimation();
  // Only the two still standing are checked. Searching for the prefix at position 0 alone accepts
  // any of the Win_ clips, so the test doesn't depend on which one is picked.
  for (Character* c : {people[0], people[2]}) EXPECT_EQ(c->animator()->currentStateName().rfind("Win_", 0), 0u);
}

}  // namespace
