#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/shadow_fit.h"

using namespace plat;

namespace {
// The game's view: a portrait camera above and behind the car, looking down at the road.
struct ShadowFitFixture : ::testing::Test {
  Engine engine;
  Camera* cam = nullptr;
  void SetUp() override {
    Screen::SetSize(540, 960);
    cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 9.3f, 8.4f});
    cam->transform().SetEulerAngles({35, 0, 0});
  }
  void TearDown() override { Screen::ResetToHeadless(); }

  float FarthestCorner(const ShadowSphere& s, float distance) const {
    float farthest = 0;
    for (float z : {cam->nearClipPlane, distance})
      for (float y : {0.0f, 1.0f})
        for (float x : {0.0f, 1.0f})
          farthest = std::max(farthest, glm::length(cam->ViewportToWorldPoint({x, y, z}) - s.center));
    return farthest;
  }
};
}  // namespace

TEST_F(ShadowFitFixture, SphereHoldsTheViewSliceAndNoMore) {
  for (float distance : {10.0f, 40.0f, 60.0f}) {
    const ShadowSphere s = ViewSliceSphere(*cam, distance);
    const float farthest = FarthestCorner(s, distance);
    EXPECT_LE(farthest, s.radius + 1e-3f) << "a corner outside at " << distance;
    // Minimal up to the rounding to a whole unit; a sphere about the corners' centre is much
    // larger (50 against 43 at 60 units).
    EXPECT_GT(farthest, s.radius - 1.0f - 1e-3f) << "too big at " << distance;
  }
  EXPECT_LE(ViewSliceSphere(*cam, 40).radius, 29.0f);
}

TEST_F(ShadowFitFixture, OrthographicAndWideViewsAreHeldToo) {
  cam->orthographic = true;
  cam->orthographicSize = 12;
  ShadowSphere s = ViewSliceSphere(*cam, 30);
  EXPECT_LE(FarthestCorner(s, 30), s.radius + 1e-3f);
  cam->orthographic = false;
  cam->fieldOfView = 150;  // the far rectangle alone is wider than the slice is long
  s = ViewSliceSphere(*cam, 5);
  EXPECT_LE(FarthestCorner(s, 5), s.radius + 1e-3f);
  EXPECT_GT(FarthestCorner(s, 5), s.radius - 1.0f - 1e-3f);
}

TEST_F(ShadowFitFixture, TurningTheCameraKeepsTheMapSize) {
  const float radius = ViewSliceSphere(*cam, 40).radius;
  for (float yaw : {30.0f, 95.0f, 180.0f, 271.0f}) {
    cam->transform().SetEulerAngles({35, yaw, 0});
    EXPECT_EQ(ViewSliceSphere(*cam, 40).radius, radius) << "yaw " << yaw;
  }
}

// The map moves in whole texels: a point that stays put lands on the same spot within a texel
// of the map, however little the camera moved, so shadow edges do not crawl.
TEST_F(ShadowFitFixture, TheMapMovesInWholeTexels) {
  const Vec3 sun(0.3f, -0.8f, 0.5f);
  const int size = 1024;
  const Vec4 post(3, 0.5f, 20, 1);
  auto texelPosition = [&](const Vec3& cameraAt) {
    cam->transform().SetPosition(cameraAt);
    const Vec4 clip = ShadowViewProjection(ViewSliceSphere(*cam, 40), sun, size, 200) * post;
    return Vec2(clip.x, clip.y) * 0.5f * float(size);
  };
  const Vec2 before = texelPosition({0, 9.3f, 8.4f});
  for (float dx : {0.013f, 0.31f, 2.77f}) {
    const Vec2 after = texelPosition({dx, 9.3f, 8.4f + dx * 0.5f});
    const Vec2 moved = after - before;
    EXPECT_NEAR(moved.x, std::round(moved.x), 0.02f) << "camera moved " << dx;
    EXPECT_NEAR(moved.y, std::round(moved.y), 0.02f) << "camera moved " << dx;
  }
}
