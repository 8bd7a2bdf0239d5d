// The chase camera: its height rule, where it hangs, and which distance and height apply.
#include "cameras_fixture.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "vehicle/trailer.h"

namespace {

// Follows a bare object instead of a car, so position, heading and speed are set by hand, and
// Follow is called directly with a chosen time step.
class ChaseCameraTest : public CamerasTest {
 protected:
  ChaseCameraTest() {
    BuildSceneCamera();
    followed = Create("Followed");
    chase->car = followed;
  }
  plat::GameObject* followed = nullptr;
};

TEST_F(ChaseCameraTest, HoldsStillWhenTheDampedHeightWouldDropBelowHalfAUnit) {
  struct Case {
    float cameraY, carY, height, dampingTimesDt;
    bool moves;
  };
  const Case cases[] = {
      {1.0f, -5.0f, 2.5f, 1.0f, false},  // h = -2.5
      {1.0f, -2.0f, 2.5f, 0.5f, true},   // h = 1 + (0.5 - 1) * 0.5 = 0.75
      {0.4f, -3.0f, 2.5f, 0.2f, false},  // h = 0.4 + (-0.5 - 0.4) * 0.2 = 0.22
      {0.4f, 0.0f, 2.5f, 0.1f, true},    // h = 0.4 + 2.1 * 0.1 = 0.61
  };
  for (const Case& c : cases) {
    const plat::Vec3 start(3, c.cameraY, -4);
    rig->transform().SetPositionAndRotation(start, plat::math::Identity());
    followed->transform().SetPosition({0, c.carY, 10});
    chase->height = c.height;
    // Follow is given 0.1 seconds, so ten times the wanted product is set: 0.5 becomes a damping
    // of 5, and 5 * 0.1 is 0.5 again.
    chase->heightDampening = c.dampingTimesDt * 10;
    // The smoothing state lives on between calls, so it is zeroed to keep one case from pushing
    // the next.
    chase->velA = plat::Vec3(0);
    chase->velB = plat::Vec4(0);
    chase->Follow(0.1f);
    // Either a shift or a turn counts as moving. The absolute value is needed because a quaternion
    // and its negative are the same rotation.
    const bool moved = glm::distance(rig->transform().position(), start) > 1e-6f ||
                       std::abs(glm::dot(rig->transform().rotation(), plat::math::Identity())) < 1 - 1e-6f;
    EXPECT_EQ(moved, c.moves) << c.cameraY << " " << c.carY;
  }
}

TEST_F(ChaseCameraTest, HangsBehindAlongItsOwnHeadingAndLooksAtTheCar) {
  // Heading 90 degrees: "behind" is toward -x whatever the car's own direction.
  rig->transform().SetPositionAndRotation({-8, 3, 0}, plat::math::FromEuler(0, 90, 0));
  followed->transform().SetPosition({0, 0, 0});
  // Were the car's heading used, the rig would drift toward (0, 3, 8); using its own, it stays at
  // (-8, 3, 0) through four seconds of steps.
  followed->transform().SetRotation(plat::math::FromEuler(0, 180, 0));
  chase->distance = 8;
  chase->height = 3;
  chase->heightDampening = 2;
  chase->smoothDampTime = 0.05f;
  for (int i = 0; i < 240; ++i) chase->Follow(1.0f / 60);
  EXPECT_NEAR(glm::distance(rig->transform().position(), plat::Vec3(-8, 3, 0)), 0.0f, 0.05f);
  const plat::Vec3 look = rig->transform().forward();
  const plat::Vec3 toCar = glm::normalize(plat::Vec3(0, 0, 0) - rig->transform().position());
  EXPECT_GT(glm::dot(look, toCar), 0.999f);
}

TEST_F(ChaseCameraTest, FieldOfViewWidensWithSpeedPerPhysicsStep) {
  auto* body = followed->AddComponent<plat::Rigidbody>();
  body->SetUseGravity(false);
  // The scene builder leaves the chase camera off.
  chase->SetEnabled(true);
  body->SetVelocity({0, 0, 15});
  chase->defaultFOV = 60;
  chase->zoomRatio = 20;
  // Called directly so that no physics step changes the speed first. With a step of 0.02 the view
  // would widen by 15 * 20 * 0.02 = 6 degrees, to 66.
  chase->FixedUpdate();
  EXPECT_NEAR(camera->fieldOfView, 60 + 15 * 20 * plat::Time::fixedDeltaTime(), 1e-3f);
}

struct Selection {
  const char* what;
  bool truck, trailer, targetHit;
  float distance, height;
};

class DistanceSelectionTest : public ChaseCameraTest, public ::testing::WithParamInterface<Selection> {};

TEST_P(DistanceSelectionTest, ChoosesDistanceAndHeightForTheCurrentCar) {
  const Selection& s = GetParam();
  CarController* car = BuildCar();
  car->IsTruck = s.truck;
  car->CarCameraScriptDistance = 9;
  car->CarCameraScriptHeight = 1.5f;
  if (s.trailer) car->ConnectedTrailer = Create("Trailer")->AddComponent<Trailer>();
  BuildLevelWithCar(car->gameObject());
  chase->IsTargetHit = s.targetHit;
  chase->TargetDistance = 5;
  chase->TargetHeight = 4;
  chase->ChooseDistanceAndHeight();
  EXPECT_FLOAT_EQ(chase->distance, s.distance) << s.what;
  EXPECT_FLOAT_EQ(chase->height, s.height) << s.what;
}

// A plain car uses its own 9 and 1.5, while trucks get fixed values that ignore them. A velocity
// target overrides both, but a trailer still adds 8 to the distance and 5 to the height: 5 and 4
// become 13 and 9.
INSTANTIATE_TEST_SUITE_P(Cars, DistanceSelectionTest,
                         ::testing::Values(Selection{"car", false, false, false, 9, 1.5f},
                                           Selection{"truck", true, false, false, 12, 5},
                                           Selection{"truck with trailer", true, true, false, 20, 10},
                                           Selection{"car at velocity target", false, false, true, 5, 4},
                                           Selection{"truck at velocity target", true, false, true, 5, 4},
                                           Selection{"trailer at velocity target", true, true, true, 13, 9}));

// No level is built here, so there is no current car to ask, and the values already set must
// survive.
TEST_F(ChaseCameraTest, WithoutACurrentCarTheDistanceIsLeftAlone) {
  chase->distance = 7;
  chase->height = 2;
  chase->ChooseDistanceAndHeight();
  EXPECT_EQ(chase->distance, 7);
  EXPECT_EQ(chase->height, 2);
}

}  // namespace
