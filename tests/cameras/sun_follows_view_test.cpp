// The sun keeps its place behind and beside the view as the road turns the camera.
#include "cameras/sun_follows_view.h"
#include "cameras_fixture.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/render/light.h"

namespace {

float AngleGap(float a, float b) { return std::abs(plat::math::DeltaAngle(a, b)); }

TEST(SunHeading, IsTheWayTheViewFacesOnTheGround) {
  struct Case {
    plat::Vec3 euler;
    float heading;
  };
  for (const Case c : {Case{{0, 0, 0}, 0}, Case{{30, 90, 0}, 90}, Case{{60, -135, 0}, -135},
                       Case{{90, 45, 0}, 45},  // straight down: the top of the picture
                       Case{{20, 200, 10}, -160}}) {
    EXPECT_LT(AngleGap(SunFollowsView::ViewHeading(plat::math::FromEuler(c.euler)), c.heading), 0.01f)
        << c.euler.x << " " << c.euler.y;
  }
}

class SunFollowsViewTest : public CamerasTest {
 protected:
  SunFollowsViewTest() {
    view = Create("View");
    plat::GameObject* light = Create("Sun");
    light->AddComponent<plat::Light>();
    sun = light->AddComponent<SunFollowsView>();
    sun->View = view;
    Look(0);
  }
  void Look(float yaw) { view->transform().SetRotation(plat::math::FromEuler(50, yaw, 0)); }
  // The sun's heading from the way its light travels.
  float LightHeading() const {
    const plat::Vec3 d = sun->transform().forward();
    return std::atan2(d.x, d.z) * plat::math::kRad2Deg;
  }
  float LightElevation() const { return -std::asin(sun->transform().forward().y) * plat::math::kRad2Deg; }

  plat::GameObject* view = nullptr;
  SunFollowsView* sun = nullptr;
};

TEST_F(SunFollowsViewTest, FollowsATurnSmoothlyAndSettlesBesideTheView) {
  Frames(1);
  EXPECT_LT(AngleGap(LightHeading(), -38), 0.1f);
  EXPECT_NEAR(LightElevation(), 48, 0.1f);
  // The road turns the camera 90 degrees over 2 s; the sun moves a little each frame, never jumps.
  float last = LightHeading(), largestStep = 0;
  for (int i = 1; i <= 120; ++i) {
    Look(90.0f * float(i) / 120);
    Frames(1);
    largestStep = std::max(largestStep, AngleGap(last, LightHeading()));
    last = LightHeading();
  }
  EXPECT_LT(largestStep, 2.0f);
  EXPECT_GT(AngleGap(LightHeading(), -38), 20) << "the sun must be on its way during the turn";
  Frames(300);
  EXPECT_LT(AngleGap(LightHeading(), 90 - 38), 0.5f);
  EXPECT_NEAR(LightElevation(), 48, 0.1f);
}

TEST_F(SunFollowsViewTest, ACutPlacesTheSunAtOnce) {
  Frames(1);
  Look(180);  // a new level framed in one frame
  Frames(1);
  EXPECT_LT(AngleGap(LightHeading(), 180 - 38), 0.1f);
}

TEST_F(SunFollowsViewTest, TurnsTheShortWayAcrossTheBackOfTheCompass) {
  Look(170);
  Frames(1);
  float farthest = 0;
  for (int i = 1; i <= 40; ++i) {
    Look(170 + i);  // through 180 to 210 (-150)
    Frames(1);
  }
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    farthest = std::max(farthest, AngleGap(LightHeading(), 210 - 38));
  }
  EXPECT_LT(farthest, 41);  // never further than where it started
  EXPECT_LT(AngleGap(LightHeading(), 210 - 38), 0.5f);
}

}  // namespace
