// The vehicle body: speed and velocity angle, direction, units, visibility, ground contact,
// collision events, bounds and reset.
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "vehicle_fixture.h"

using namespace vehicle_testing;
using plat::Vec3;

namespace {

// Adds nothing to the fixture; it only groups these tests under their own suite name.
class VehicleBodyTest : public VehicleTest {};

TEST_F(VehicleBodyTest, SpeedAngleAndDirectionFollowTheBodyVelocity) {
  struct Case {
    float yaw;  // the car's heading
    Vec3 velocity;
    float speed, angle;
    int direction;
    const char* what;
  };
  // The angle runs from the car's heading to its velocity, positive to the right: (3, 0, 3) has
  // length 4.2426 at 45 degrees. Direction is 0 below 1 unit/s, 1 while the angle is under 90
  // degrees either way, and -1 otherwise. At a yaw of 90 the car's right is -z.
  const Case cases[] = {
      {0, {0, 0, 0}, 0, 0, 0, "at rest"},
      {0, {0, 0, 10}, 10, 0, 1, "straight ahead"},
      {0, {5, 0, 0}, 5, 90, -1, "sliding to its right: |90| is not below 90"},
      {0, {-5, 0, 0}, 5, -90, -1, "sliding to its left"},
      {0, {3, 0, 3}, 4.2426f, 45, 1, "ahead and to the right"},
      {0, {-3, 0, 3}, 4.2426f, -45, 1, "ahead and to the left"},
      {0, {0, 0, -0.9f}, 0.9f, 180, 0, "creeping backwards below 1 unit/s"},
      {0, {0, 0, -5}, 5, 180, -1, "reversing"},
      {90, {0, 0, -5}, 5, 90, -1, "heading +x, moving -z: to its right"},
      {90, {6, 0, 0}, 6, 0, 1, "heading +x, moving +x"},
  };
  Detection();
  BuildCar({0, 50, 0});
  // Otherwise one step of falling would add to the speed the case has set.
  body->SetUseGravity(false);
  for (const Case& c : cases) {
    // Undoes the movement and turn of the previous case, since all cases share one car.
    car->transform().SetPosition({0, 50, 0});
    car->transform().SetRotation(glm::angleAxis(glm::radians(c.yaw), Vec3(0, 1, 0)));
    body->SetAngularVelocity(Vec3(0));
    body->SetVelocity(c.velocity);
    Steps(1);
    EXPECT_NEAR(controller->CurrentSpeed(), c.speed, 1e-3f) << c.what;
    // Straight backwards may read as 180 or -180, so size and sign are compared separately and the
    // sign is skipped near 0 and 180.
    EXPECT_NEAR(std::abs(controller->VelocityAngle()), std::abs(c.angle), 0.05f) << c.what;
    if (std::abs(c.angle) > 0.05f && std::abs(c.angle) < 179.9f) {
      EXPECT_EQ(controller->VelocityAngle() > 0, c.angle > 0) << c.what;
    }
    EXPECT_EQ(controller->VehicleDirection(), c.direction) << c.what;
  }
}

TEST_F(VehicleBodyTest, SpeedInHourUsesTheMeasurementSystem) {
  Detection();
  BuildCar({0, 50, 0});
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 10});
  Steps(1);
  // 10 units/s * 3.6 = 36 km/h, and 10 * 2.2369363 = 22.369363 mph.
  EXPECT_NEAR(controller->SpeedInHour(MeasurementSystem::KM), 36.0f, 1e-4f);
  EXPECT_NEAR(controller->SpeedInHour(MeasurementSystem::Mile), 22.369363f, 1e-4f);
}

TEST_F(VehicleBodyTest, CreationTakesCentreOfMassBoundsAndADriverOnTheSameObject) {
  Detection();
  // Built turned by 40 degrees: the bounds are measured in the car's own frame all the same.
  BuildCar({5, 0.9f, 0}, 40);
  const plat::Quat turned = glm::angleAxis(glm::radians(40.0f), Vec3(0, 1, 0));
  EXPECT_NEAR(glm::dot(car->transform().rotation(), turned), 1.0f, 1e-5f) << "rotation restored";
  const Vec3 com = body->centerOfMass();
  // Taken from the local position of the COM child, (0, -0.25, 0.1), unaffected by the car's turn.
  EXPECT_NEAR(com.y, -0.25f, 1e-5f);
  EXPECT_NEAR(com.z, 0.1f, 1e-5f);
  const plat::Bounds& b = controller->Bounds();
  // Measured along the world axes, the turned 1.8 by 4.0 box would be about 3.95 wide, 1.8 * cos
  // 40 + 4 * sin 40.
  EXPECT_NEAR(b.size().x, 1.8f, 1e-4f);
  EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);
  EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f);
  // Equal to the longest side of the bounds.
  EXPECT_NEAR(controller->Size(), 4.0f, 1e-4f);
  // BaseViews was empty: the first renderer of the tree answers for visibility.
  ASSERT_EQ(controller->BaseViews.size(), 1u);
  EXPECT_EQ(controller->BaseViews[0].get(), bodyRenderer);

  // A driver component on the car's own object is taken when none was given.
  struct DriverComponent : plat::Component, TestControl {
    const char* TypeName() const override { return "DriverComponent"; }
  };
  GameObject* other = engine.scene().CreateObject("Other");
  // Inactive until the driver and a renderer are in place, because both are looked up when the
  // vehicle is created.
  other->SetActive(false);
  other->AddComponent<plat::Rigidbody>();
  auto* own = other->AddComponent<DriverComponent>();
  GameObject* part = engine.scene().CreateObject("Part", other);
  part->AddComponent<plat::MeshFilter>()->SetSharedMesh(plat::meshgen::Box());
  part->AddComponent<plat::MeshRenderer>();
  auto* vehicle = other->AddComponent<VehicleController>();
  other->SetActive(true);
  // The component has two bases, so the cast picks its ICarControl part, whose address may differ
  // from that of the component itself.
  EXPECT_EQ(vehicle->CarControl(), static_cast<ICarControl*>(own));
  // A destroyed driver reads as none.
  engine.scene().Destroy(own);
  Steps(1);
  EXPECT_EQ(vehicle->CarControl(), nullptr);
}

// Each answer is kept for half a second of game time, so a change of view shows up late by design.
TEST_F(VehicleBodyTest, VisibilityIsCheckedAtMostEveryHalfSecond) {
  GameObject* camObject = CarOnRoadInView();
  // The first read within 0.5 s of game time returns the initial cache.
  EXPECT_FALSE(controller->VehicleIsVisible());
  // 30 steps of 0.02 s pass the half-second limit, so the next read checks again and restarts the
  // interval.
  Steps(30);  // 0.6 s
  EXPECT_TRUE(controller->VehicleIsVisible());
  // The camera looks away; 0.3 s later the cached answer still stands.
  camObject->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  Steps(15);
  EXPECT_TRUE(controller->VehicleIsVisible());
  // Now 0.6 s after the last real check, so the turned camera is noticed.
  Steps(15);
  EXPECT_FALSE(controller->VehicleIsVisible());
}

TEST_F(VehicleBodyTest, GroundedWhileALivingWheelTouchesGround) {
  Detection();
  Road();
  BuildCar();
  Settle();
  EXPECT_TRUE(controller->VehicleIsGrounded());
  // VehicleIsGrounded needs just one wheel in contact; at rest on a flat road all four must have
  // it.
  for (WheelProbe* w : wheels) EXPECT_TRUE(w->IsGrounded());
}

TEST_F(VehicleBodyTest, FallingCarIsNotGrounded) {
  Detection();
  BuildCar({0, 30, 0});
  // There is no road in this scene, so nothing can be touched during these 0.4 s.
  Steps(20);
  EXPECT_FALSE(controller->VehicleIsGrounded());
  for (WheelProbe* w : wheels) {
    EXPECT_FALSE(w->IsGrounded());
    // A wheel without contact must report no slip at all, hence the exact comparison.
    EXPECT_EQ(w->SlipNormalized(), 0.0f);
  }
}

TEST_F(VehicleBodyTest, CollisionActionSkipsBarriersAndFiresOncePerContactStart) {
  struct Case {
    const char* tag;
    int expected;
  };
  // The tag is put on the road, so the same fall is an ignored barrier in one pass and an ordinary
  // obstacle in the other.
  for (const Case c : {Case{"Barrier", 0}, Case{"Untagged", 1}}) {
    plat::Scene& scene = engine.scene();
    Detection();
    GameObject* ground = Road();
    ground->SetTag(c.tag);
    BuildCar({0, 0.9f, 0});
    int raised = 0;
    VehicleController* from = nullptr;
    controller->CollisionAction.Add([&](VehicleController* v, const plat::Collision&) {
      ++raised;
      from = v;
    });
    // The box body itself comes to rest on the road (no wheels push it up once they are gone).
    for (WheelProbe* w : wheels) w->WheelPrimitive->SetEnabled(false);
    // 2.4 s cover the drop and a long rest on the road; a count of 1 therefore shows that lasting
    // contact does not raise the event again.
    Steps(120);
    EXPECT_EQ(raised, c.expected) << c.tag;
    if (c.expected > 0) {
      EXPECT_EQ(from, controller) << c.tag;
    }
    // Cleared at once so that the next pass finds neither the old road with its tag nor a second
    // car.
    scene.DestroyImmediate(car);
    scene.DestroyImmediate(ground);
    scene.DestroyImmediate(scene.Find("GroundDetection"));
    Steps(1);
  }
}

TEST_F(VehicleBodyTest, ResetPutsAToppledCarUprightTwoUnitsHigherWithItsYaw) {
  Detection();
  Road();
  BuildCar();
  Settle();
  // Spin the rear wheels on the spot so they have slip to clear.
  driver.accel = 1;
  // Both pedals together hold the front wheels and free the driven ones, so the rear wheels spin
  // while the car stays put.
  driver.brake = 1;
  Steps(20);
  // Without slip beforehand, the zero checks at the end would prove nothing.
  ASSERT_GT(wheels[2]->CurrentForwardSlip(), 0.0f);
  int heard = 0;
  controller->ResetVehicleAction.Add([&] { ++heard; });

  // The right-hand factor applies first: the car is rolled 90 degrees onto its side and then
  // turned by 30 about the vertical, the yaw that has to survive.
  const plat::Quat lying = glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
  car->transform().SetRotation(lying);
  body->SetVelocity({1, 2, 3});
  body->SetAngularVelocity({0.5f, 0.5f, 0.5f});
  const Vec3 before = car->transform().position();
  controller->ResetVehicle();

  // No frame runs between the reset and these checks, so the lift of 2 is seen before gravity acts
  // on it.
  EXPECT_NEAR(car->transform().position().y, before.y + 2, 1e-4f);
  EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-4f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 30.0f, 1e-3f);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_EQ(body->angularVelocity(), Vec3(0));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(controller->CurrentGear(), 0);
  EXPECT_EQ(controller->EngineRPM, controller->MinRPM());
  // The wheels must forget the old contact too: slips go to zero and the surface returns to the
  // default record.
  for (WheelProbe* w : wheels) {
    EXPECT_EQ(w->CurrentForwardSlip(), 0.0f);
    EXPECT_EQ(w->CurrentSidewaysSlip(), 0.0f);
    EXPECT_EQ(w->SlipNormalized(), 0.0f);
    EXPECT_EQ(w->CurrentGroundConfig(), defaultGround);
  }
}

}  // namespace
