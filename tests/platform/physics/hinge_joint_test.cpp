/*
 * Runs hinge joints through real simulation steps: carrying a load, breaking under it, swinging
 * about one axis, stopping at limits and being pulled to a spring's target. The tests up to the
 * limits one hang a box from the world through one helper, change the joint or the velocity, step,
 * then read the transform, the joint and a listener that records breaks. The spring test builds
 * its own two-body scene without gravity.
 */
#include "physics_fixture.h"

namespace plat::testing {
namespace {

class BreakRecorder : public Component, public JointBreakListener {
  PLAT_COMPONENT(BreakRecorder)
 public:
  int breaks = 0;
  float force = 0;
  void OnJointBreak(float breakForce) override {
    ++breaks;
    force = breakForce;
  }
};

class HingeJointTest : public PhysicsTest {
 protected:
  // A 10 kg box hanging from a world-fixed hinge 1 unit above its centre.
  GameObject* Pendulum(float breakForce) {
    // No connected body is set, so the pivot is fixed in the world at (0, 6, 0). The box weighs 10
    // * 9.81 = 98.1, so a break force of 500 holds it and 50 does not.
    GameObject* bob = Box("Bob", {0, 5, 0}, 10, {0.5f, 0.5f, 0.5f});
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->anchor = {0, 1, 0};
    hinge->axis = {0, 0, 1};
    hinge->breakForce = breakForce;
    bob->AddComponent<BreakRecorder>();
    return bob;
  }
};

TEST_F(HingeJointTest, HoldsBelowBreakForce) {
  GameObject* bob = Pendulum(500);
  Steps(100);
  EXPECT_NEAR(bob->transform().position().y, 5.0f, 0.05f);
  auto* hinge = bob->GetComponent<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_NEAR(glm::length(hinge->currentForce()), 98.1f, 5.0f);
  EXPECT_EQ(bob->GetComponent<BreakRecorder>()->breaks, 0);
}

TEST_F(HingeJointTest, BreaksAboveBreakForceNotifiesAndGoes) {
  GameObject* bob = Pendulum(50);
  int eventCalls = 0;
  bob->GetComponent<HingeJoint>()->broken.Add([&](float f) { eventCalls++; });
  Steps(50);
  auto* rec = bob->GetComponent<BreakRecorder>();
  EXPECT_EQ(rec->breaks, 1);
  // The reported force is the threshold of 50, not the 98.1 the load would need.
  EXPECT_FLOAT_EQ(rec->force, 50.0f);
  EXPECT_EQ(eventCalls, 1);
  EXPECT_EQ(bob->GetComponent<HingeJoint>(), nullptr);  // destroyed after the notice
  EXPECT_LT(bob->transform().position().y, 1.0f);       // fell about 4.9 units in the second
}

TEST_F(HingeJointTest, SwingsAboutItsAxisOnly) {
  GameObject* bob = Pendulum(kInfinity);
  // Start it swinging: the pivot stays put, the bob moves on a circle in the x-y plane.
  bob->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    Vec3 p = bob->transform().position();
    EXPECT_NEAR(glm::length(p - Vec3(0, 6, 0)), 1.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
  }
}

TEST_F(HingeJointTest, LimitsStopTheSwing) {
  GameObject* bob = Pendulum(kInfinity);
  auto* hinge = bob->GetComponent<HingeJoint>();
  hinge->useLimits = true;
  hinge->limits = {-20, 20, 0};
  // Speed 6 is enough to climb 36 / (2 * 9.81) = 1.83 on an arm of 1, about 147 degrees.
  bob->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});  // would swing far past 20 degrees
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    widest = std::max(widest, std::abs(hinge->angle()));
  }
  EXPECT_LT(widest, 26.0f);
  // The lower bound shows that the box did swing; without it a jammed hinge would pass.
  EXPECT_GT(widest, 15.0f);
}

TEST_F(HingeJointTest, SpringPullsTowardsTargetBetweenTwoBodies) {
  world.SetGravity({0, 0, 0});
  GameObject* frame = Box("Frame", {0, 0, 0}, 1);
  frame->GetComponent<Rigidbody>()->SetKinematic(true);
  GameObject* door = Box("Door", {1, 0, 0}, 1, {1.8f, 1, 0.1f});
  auto* hinge = door->AddComponent<HingeJoint>();
  hinge->connectedBody = frame->GetComponent<Rigidbody>();
  // The door's centre is at x 1, so this puts the pivot at the world origin.
  hinge->anchor = {-1, 0, 0};
  hinge->axis = {0, 1, 0};
  hinge->useSpring = true;
  hinge->spring = {50, 5, 30};
  // The door reaches in to x 0.1 and the frame out to x 0.5, so contacts between them would fight
  // the spring.
  hinge->enableCollision = false;
  Steps(300);
  EXPECT_NEAR(hinge->angle(), 30.0f, 2.0f);
  // The hinge point stays on the frame's edge.
  Vec3 pivot = door->transform().TransformPoint({-1, 0, 0});
  EXPECT_NEAR(glm::length(pivot - Vec3(0, 0, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace plat::testing
