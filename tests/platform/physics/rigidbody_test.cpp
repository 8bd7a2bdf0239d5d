/*
 * Checks rigid bodies against results worked out by hand: rest, free fall, forces and torques,
 * drag, kinematic moves, sleep, centre of mass, collider ownership and smoothed poses. A typical
 * test builds a scene, steps once so that the body is in the simulation, acts on the body or its
 * transform, steps again and compares the two. Several checks read the body straight after a call
 * with no step, which pins down which effects are immediate. Others cover bad input and an engine
 * destroyed before its world.
 */
#include <cmath>

#include "physics_fixture.h"

namespace plat::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, BoxAtRestOnPlaneStaysAtRest) {
  Ground();
  // The box starts exactly touching the ground, so a push out of the surface or a slow slide shows
  // up as drift.
  GameObject* box = Box("Box", {0, 0.5f, 0}, 10);
  Steps(300);
  Vec3 p = box->transform().position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(box->GetComponent<Rigidbody>()->velocity()), 1e-2f);
  // A quaternion and its negative are the same rotation, hence the absolute value. Above 0.9999
  // means turned by less than about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(box->transform().rotation(), Quat(1, 0, 0, 0))), 0.9999f);
}

TEST_F(RigidbodyTest, FallingBodyFollowsGravityAndTransformFollowsBody) {
  GameObject* ball = Ball("Ball", {0, 100, 0});
  Steps(50);  // one second
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
  // The tolerance leaves room for stepwise integration: updating velocity before position gives
  // 9.81 * 0.02 * 0.02 * (1 + ... + 50) = 5.003 instead of 4.905.
  EXPECT_NEAR(ball->transform().position().y, 100 - 0.5f * 9.81f, 0.3f);
  EXPECT_NEAR(rb->position().y, ball->transform().position().y, 1e-4f);
}

TEST_F(RigidbodyTest, GravityIsSettable) {
  world.SetGravity({0, 0, 0});
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Steps(20);
  EXPECT_NEAR(ball->transform().position().y, 10, 1e-4f);
}

struct ForceCase {
  ForceMode mode;
  float expectedVelocity;  // after one 0.02 s step with 10 units on a 2 kg body
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ModesScaleByMassAndStep) {
  world.SetGravity({0, 0, 0});
  GameObject* ball = Ball("Ball", {0, 0, 0}, 2);
  Steps(1);
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  rb->AddForce({10, 0, 0}, GetParam().mode);
  // Force and Acceleration act over a step, so the velocity is read after one; Impulse and
  // VelocityChange do not depend on its length.
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-4f);
}

// The expected speeds are 0.1, 0.2, 5 and 10. The body weighs 2 kg so that modes which divide by
// mass differ from those which do not.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(RigidbodyTest, ForceAtPositionSpinsAndPointVelocityIncludesRotation) {
  world.SetGravity({0, 0, 0});
  GameObject* box = Box("Box", {0, 0, 0}, 1);
  Steps(1);
  Rigidbody* rb = box->GetComponent<Rigidbody>();
  // The default cap is 7 rad/s. This impulse gives a solid 1 kg unit cube, with inertia 1/6, about
  // 6 rad/s, so the cap is lifted well clear of it.
  rb->SetMaxAngularVelocity(100);
  rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  Vec3 w = rb->angularVelocity();
  EXPECT_LT(w.y, -0.1f);  // r x F = (1,0,0) x (0,0,1) = (0,-1,0)
  Vec3 atPoint = rb->GetPointVelocity({1, 0, 0});
  // The velocity at a point is v + w x r. With r = (1, 0, 0) the z part of w x r is -w.y, which
  // adds to the linear 1.
  EXPECT_NEAR(atPoint.z, 1.0f + (-w.y) * 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, RelativeForceUsesBodyRotation) {
  world.SetGravity({0, 0, 0});
  GameObject* ball = Ball("Ball", {0, 0, 0}, 1);
  // A quarter turn about y carries local +z to world +x, so a force wrongly applied in world axes
  // would end up along z.
  ball->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  Steps(1);
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
  Vec3 expected = ball->transform().rotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::length(rb->velocity() - expected), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsAndMaxAngularVelocityCaps) {
  world.SetGravity({0, 0, 0});
  GameObject* ball = Ball("Ball", {0, 0, 0});
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  Steps(1);
  rb->SetDrag(1.0f);
  rb->SetVelocity({10, 0, 0});
  rb->SetAngularVelocity({0, 100, 0});
  // The cap limits the spin when it is set, before a step has run.
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-4f);
  Steps(1);
  // Drag divides by 1 + drag * step: 10 / 1.02 = 9.8039. Multiplying by 1 - 0.02 would give 9.8,
  // outside the tolerance of 0.001.
  EXPECT_NEAR(rb->velocity().x, 10.0f / (1 + 0.02f), 1e-3f);
}

TEST_F(RigidbodyTest, NonFiniteInputIsRefusedAndLogged) {
  world.SetGravity({0, 0, 0});
  GameObject* ball = Ball("Ball", {1, 2, 3});
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  Steps(1);
  // A valid velocity goes in first, so the later checks can show that the refused calls left it
  // alone.
  rb->SetVelocity({1, 0, 0});
  rb->SetVelocity({NAN, 0, 0});
  rb->AddForce({INFINITY, 0, 0});
  rb->SetPosition({0, NAN, 0});
  rb->AddForceAtPosition({1, 0, 0}, {NAN, 0, 0});
  EXPECT_TRUE(LogHas("[Ball] Rigidbody refused a non-finite velocity"));
  EXPECT_TRUE(LogHas("non-finite force"));
  EXPECT_TRUE(LogHas("non-finite position"));
  Steps(5);
  Vec3 p = ball->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // The accepted velocity survives, so a refused value neither replaces nor clears the old one.
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, NonFiniteTransformFromGameCodeIsUndone) {
  world.SetGravity({0, 0, 0});
  GameObject* ball = Ball("Ball", {1, 2, 3});
  Steps(1);
  // The transform itself takes the NaN; the next step refuses it and puts back the last good pose,
  // in both object and body.
  ball->transform().SetPosition({NAN, 0, 0});
  Steps(1);
  EXPECT_TRUE(LogHas("[Ball] Rigidbody refused a non-finite transform"));
  EXPECT_NEAR(glm::length(ball->transform().position() - Vec3(1, 2, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(ball->GetComponent<Rigidbody>()->position() - Vec3(1, 2, 3)), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GameCodeMovingTheObjectTeleportsTheBody) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(5);
  box->transform().SetPosition({5, 3, 0});
  // The step must take the new pose from the transform before writing its own back, or the box
  // would return to x 0. One step of falling costs about 0.004, well within the 2.9 bound.
  Steps(1);
  EXPECT_NEAR(box->transform().position().x, 5.0f, 1e-3f);
  EXPECT_GT(box->transform().position().y, 2.9f);
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->position().x, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesDynamicBody) {
  world.SetGravity({0, 0, 0});
  GameObject* pusher = Box("Pusher", {0, 0, 0}, 1);
  Rigidbody* k = pusher->GetComponent<Rigidbody>();
  k->SetKinematic(true);
  // The pusher's face is at x 0.5 and the ball's near side at 0.7, so they start 0.2 apart and
  // meet after about four moves.
  GameObject* ball = Ball("Ball", {1.2f, 0, 0});
  Steps(1);
  for (int i = 0; i < 25; ++i) {
    // MovePosition takes a target, not an offset. Moving 0.05 per 0.02 s step implies 2.5 units/s,
    // which contact passes on to the ball.
    k->MovePosition(k->position() + Vec3(0.05f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.25f, 1e-3f);
  EXPECT_GT(ball->transform().position().x, 1.6f);
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 0.5f);
}

TEST_F(RigidbodyTest, SleepAndWake) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Rigidbody* rb = box->GetComponent<Rigidbody>();
  Steps(1);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  Steps(200);  // left alone it falls asleep by itself
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenItsSupportGoes) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(200);
  ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  // A sleeping body is not simulated, so unless losing its support wakes it the box would hang in
  // the air. In 0.5 s it falls about 1.23, from y 0.5 to -0.73.
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(25);
  EXPECT_LT(box->transform().position().y, -0.5f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsCollidersUnlessSet) {
  GameObject* car = engine.scene().CreateObject("Car");
  GameObject* part = engine.scene().CreateObject("Part", car);
  part->transform().SetLocalPosition({0, 0, 2});
  part->AddComponent<BoxCollider>();
  Rigidbody* rb = car->AddComponent<Rigidbody>();
  world.Flush();
  // The car has no collider of its own, so its centre of mass comes from the child's box at z 2.
  EXPECT_NEAR(rb->centerOfMass().z, 2.0f, 1e-4f);
  rb->SetCenterOfMass({0, -0.5f, 0});
  world.Flush();
  EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-4f);
  // Moving the centre of mass must not move the object. Flushing instead of stepping keeps gravity
  // out of this check.
  EXPECT_NEAR(car->transform().position().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, BodyAddedAtRunTimeTakesChildCollidersFromParentBody) {
  Ground();
  GameObject* car = Box("Car", {0, 2, 0}, 100, {2, 1, 4});
  GameObject* wheel = engine.scene().CreateObject("Wheel", car);
  wheel->transform().SetLocalPosition({1.5f, 0, 0});
  wheel->AddComponent<SphereCollider>()->radius = 0.4f;
  Steps(2);
  Rigidbody* carBody = car->GetComponent<Rigidbody>();
  // With no body on the wheel itself, its collider belongs to the body of its parent.
  EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), carBody);
  Rigidbody* own = wheel->AddComponent<Rigidbody>();
  own->SetMass(5);
  Steps(1);
  EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), own);
  // The wheel now moves by itself: push it away from the car.
  own->SetVelocity({5, 0, 0});
  Steps(25);
  // The wheel starts 1.5 from the car and would gain 5 * 0.5 = 2.5 if nothing slowed it; the bound
  // leaves room for contact with the car and the ground.
  EXPECT_GT(wheel->transform().position().x - car->transform().position().x, 2.5f);
  // Removing the body gives the collider back to the car.
  engine.scene().Destroy(own);
  Steps(1);
  EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), carBody);
}

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {

TEST_F(RigidbodyTest, KinematicBodyReleasedFallsWithItsNewVelocity) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  Steps(20);
  EXPECT_NEAR(ball->transform().position().y, 10.0f, 1e-5f);  // kinematic: gravity does nothing
  rb->SetKinematic(false);
  rb->SetVelocity({0, -3, 0});
  Steps(1);
  // One step of gravity adds 9.81 * 0.02 = 0.196 to the 3 units/s already set.
  EXPECT_NEAR(rb->velocity().y, -3 - 9.81f * 0.02f, 0.01f);
  Steps(10);
  // 11 steps have run since the release, 0.22 s: 0.66 from the set speed and 0.237 from gravity,
  // so y is about 9.10.
  EXPECT_NEAR(ball->transform().position().y, 10 - (0.22f * 3 + 0.5f * 9.81f * 0.22f * 0.22f), 0.05f);
}

TEST_F(RigidbodyTest, BodyWithoutGravityKeepsItThroughMatrixChanges) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  Steps(1);
  world.IgnoreLayerCollision(3, 4);  // re-filters every pair
  Steps(10);
  // Gravity coming back after the re-filtering would drop the ball by about 0.2 in these ten
  // steps.
  EXPECT_NEAR(ball->transform().position().y, 10.0f, 1e-4f);
}

TEST(PhysicsWorldLifetimeTest, EngineGoingFirstLeavesTheWorldUsable) {
  Time::Reset();
  // The world is declared outside the engine's block so that the engine, with its scene and
  // components, is destroyed first.
  PhysicsWorld world;
  {
    Engine engine;
    GameObject* box = engine.scene().CreateObject("Box");
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    GameObject* ground = engine.scene().CreateObject("Ground");
    ground->transform().SetPosition({0, -2, 0});
    ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
    world.PhysicsStep(0.02f);
    RaycastHit hit;
    EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  }
  // Stepping and casting must now work on an empty world: a collider or body still listed would
  // refer to a destroyed component.
  world.PhysicsStep(0.02f);
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_TRUE(world.bodies().empty());
}

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {

// expectedX is the position the transform shows; the body's own position is the same in every
// mode.
struct InterpolationCase {
  RigidbodyInterpolation mode;
  float expectedX;  // after 0.05 s of frames at 10 units/s: 2 steps run, 0.01 s waiting
};

class InterpolationTest : public PhysicsTest, public ::testing::WithParamInterface<InterpolationCase> {};

TEST_P(InterpolationTest, SmoothedPoseShowsBetweenStepsAndStepsUseTheSimulatedOne) {
  world.SetGravity({0, 0, 0});
  GameObject* ball = Ball("Ball", {0, 0, 0});
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  rb->SetInterpolation(GetParam().mode);
  rb->SetVelocity({10, 0, 0});
  for (int i = 0; i < 5; ++i) engine.Frame(0.01f);  // steps at 0.02 and 0.04
  EXPECT_NEAR(ball->transform().position().x, GetParam().expectedX, 1e-3f);
  EXPECT_NEAR(rb->position().x, 0.4f, 1e-3f);
  engine.Frame(0.01f);  // the third step starts from the simulated pose
  // Each step adds 0.2 to the simulated 0.4. Starting from the shown pose instead would give 0.5
  // with Interpolate and 0.7 with Extrapolate.
  EXPECT_NEAR(rb->position().x, 0.6f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, InterpolationTest,
                         ::testing::Values(InterpolationCase{RigidbodyInterpolation::None, 0.4f},
                                           InterpolationCase{RigidbodyInterpolation::Interpolate, 0.3f},
                                           InterpolationCase{RigidbodyInterpolation::Extrapolate, 0.5f}));

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {

TEST_F(RigidbodyTest, RotationSetAndKinematicRotationMove) {
  world.SetGravity({0, 0, 0});
  GameObject* box = Box("Box", {0, 0, 0});
  Rigidbody* rb = box->GetComponent<Rigidbody>();
  Steps(1);
  Quat quarter = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  rb->SetRotation(quarter);
  // The transform follows SetRotation at once, without waiting for a step.
  EXPECT_GT(std::abs(glm::dot(box->transform().rotation(), quarter)), 0.9999f);
  Steps(1);
  EXPECT_GT(std::abs(glm::dot(rb->rotation(), quarter)), 0.9999f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-4f);  // a teleport implies no spin

  rb->SetKinematic(true);
  Steps(1);
  Quat half = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));
  // The target is absolute: from the present 90 degrees to 180. That is 78.5 rad/s over one step,
  // so the default spin cap of 7 must not hold back a kinematic move.
  rb->MoveRotation(half);
  Steps(1);
  EXPECT_GT(std::abs(glm::dot(box->transform().rotation(), half)), 0.9999f);
  // The move implied a turn of 90 degrees in one step about +y.
  EXPECT_NEAR(rb->angularVelocity().y, glm::radians(90.0f) / 0.02f, 0.5f);
}

TEST_F(RigidbodyTest, RelativeTorqueTurnsAboutTheBodyAxis) {
  world.SetGravity({0, 0, 0});
  GameObject* box = Box("Box", {0, 0, 0});
  box->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));  // local y is world -x
  Rigidbody* rb = box->GetComponent<Rigidbody>();
  Steps(1);
  // VelocityChange leaves inertia out, so a local (0, 1, 0) becomes exactly (-1, 0, 0) in world
  // axes.
  rb->AddRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
  Vec3 w = rb->angularVelocity();
  EXPECT_NEAR(w.x, -1.0f, 1e-3f);
  EXPECT_NEAR(w.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace plat::testing
