/*
 * Checks how a camera maps between world, screen and viewport, and which cameras get drawn and in
 * what order. The fixture puts one camera at (1, 2, -10), looking along +z at a 1080 by 1920
 * screen, so the world point (1, 2, 0) lies exactly 10 units ahead and the expected pixels follow
 * from simple trigonometry. Later tests add more cameras to the same scene and read them back
 * through static Camera functions, which find them without being handed the scene.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

using namespace plat;

namespace {
struct CameraFixture : ::testing::Test {
  Engine engine;
  Camera* cam = nullptr;
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    GameObject* o = engine.scene().CreateObject("Cam");
    cam = o->AddComponent<Camera>();
    o->transform().SetPosition({1, 2, -10});
  }
  // The screen size is static and outlives the fixture, so it is put back for whichever test runs
  // next.
  void TearDown() override { Screen::ResetToHeadless(); }
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace

TEST_F(CameraFixture, ScreenOriginIsBottomLeftAndZIsDistance) {
  const Vec3 ahead = cam->WorldToScreenPoint({1, 2, 0});
  ExpectNear(ahead, {540, 960, 10}, 1e-3f, "straight ahead");
  const Vec3 upRight = cam->WorldToScreenPoint({2, 3, 0});
  EXPECT_GT(upRight.x, 540);
  EXPECT_GT(upRight.y, 960);  // higher in the world is higher on screen (y from the bottom)
  // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
  const float top = 10 * std::tan(glm::radians(30.0f));
  // 10 * tan(30°) is about 5.77, so a point at y = 7.77 lands on the top row, 1920.
  EXPECT_NEAR(cam->WorldToScreenPoint({1, 2 + top, 0}).y, 1920, 1e-2f);
  // The half width is the half height times the aspect: 5.77 * 0.5625 is about 3.25.
  EXPECT_NEAR(cam->WorldToScreenPoint({1 + top * 1080.0f / 1920.0f, 2, 0}).x, 1080, 1e-2f);
}

TEST_F(CameraFixture, ScreenToWorldUndoesWorldToScreen) {
  cam->transform().SetEulerAngles({20, 35, 5});
  const Vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-5, 6, 20}, {1.5f, 2, -2}};
  for (const Vec3& p : points) {
    const Vec3 s = cam->WorldToScreenPoint(p);
    // s.z is the distance along the view, so this leaves out points that are not beyond the near
    // plane.
    if (s.z <= cam->nearClipPlane) continue;
    ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, "round trip");
    // The picking ray through that pixel passes through the point.
    const Ray ray = cam->ScreenPointToRay(s);
    // Projecting p onto the ray gives its nearest point to p, so the check below measures how far
    // the ray misses by. This relies on a direction of unit length.
    const float along = glm::dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 2e-3f, "ray");
  }
}

TEST_F(CameraFixture, ViewportRectOffsetsScreenPointsAndAspect) {
  cam->rect = {0.5f, 0.0f, 0.5f, 0.5f};
  EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-5f);
  const Vec3 ahead = cam->WorldToScreenPoint({1, 2, 0});
  // The rectangle is the right half and the lower half of the screen, 540 to 1080 across and 0 to
  // 960 up, so its centre is (810, 480).
  EXPECT_NEAR(ahead.x, 540 + 270, 1e-2f);
  EXPECT_NEAR(ahead.y, 480, 1e-2f);
  // Viewport coordinates are relative to the camera's own rectangle, so the centre stays 0.5
  // although the pixel moved.
  const Vec3 v = cam->WorldToViewportPoint({1, 2, 0});
  EXPECT_NEAR(v.x, 0.5f, 1e-5f);
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), {1, 2, 0}, 1e-4f, "viewport centre");
  // A rectangle hanging off the screen is clamped to it.
  cam->rect = {0.8f, 0.8f, 0.5f, 0.5f};
  // The left edge is at 0.8 * 1080 = 864, which leaves 216 pixels of the 540 asked for.
  EXPECT_NEAR(cam->pixelRect().width, 216, 1e-2f);
}

TEST_F(CameraFixture, OrthographicKeepsSizeWithDistance) {
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // The size is half the view's height: 2 + 5 = 7 is the top edge, here at distance 10 and below
  // at 60.
  EXPECT_NEAR(cam->WorldToScreenPoint({1, 7, 0}).y, 1920, 1e-2f);
  EXPECT_NEAR(cam->WorldToScreenPoint({1, 7, 50}).y, 1920, 1e-2f);
  // A corner pixel, where a perspective ray would lean away from the forward axis.
  const Ray r = cam->ScreenPointToRay({0, 0, 0});
  ExpectNear(r.direction, cam->transform().forward(), 1e-5f, "parallel rays");
}

TEST_F(CameraFixture, MainPrefersTheTaggedCameraAndDrawOrderFollowsDepth) {
  GameObject* o2 = engine.scene().CreateObject("Overlay");
  Camera* overlay = o2->AddComponent<Camera>();
  overlay->depth = 1;
  GameObject* o3 = engine.scene().CreateObject("Tagged");
  o3->SetTag("MainCamera");
  Camera* tagged = o3->AddComponent<Camera>();
  tagged->depth = 5;
  EXPECT_EQ(Camera::main(), tagged);
  // Disabling takes the tagged camera out of both the main lookup and the draw order below.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), cam);  // lowest depth among the enabled ones
  std::vector<Camera*> order;
  Camera::GetDrawOrder(order);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], cam);
  EXPECT_EQ(order[1], overlay);
}

// A camera covering the screen hides the cameras drawn before it, whatever their depth order;
// the ones drawn after it, on top, stay.
TEST_F(CameraFixture, ACoveringCameraDropsTheOnesDrawnBeforeIt) {
  Camera* wheel = engine.scene().CreateObject("Wheel")->AddComponent<Camera>();
  wheel->depth = 1;
  Camera* loading = engine.scene().CreateObject("Loading")->AddComponent<Camera>();
  loading->depth = 2;
  Camera* top = engine.scene().CreateObject("Top")->AddComponent<Camera>();
  top->depth = 3;
  struct Case {
    const char* what;
    bool wheelCovers, loadingCovers;
    std::vector<Camera*> drawn;
  };
  const Case cases[] = {
      {"none covers", false, false, {cam, wheel, loading, top}},
      {"the overlay covers", false, true, {loading, top}},
      {"two cover: the later one counts", true, true, {loading, top}},
      {"only the wheel covers", true, false, {wheel, loading, top}},
  };
  for (const Case& c : cases) {
    // Both flags are written for every case, so nothing carries over from the one before.
    wheel->coversScreen = c.wheelCovers;
    loading->coversScreen = c.loadingCovers;
    std::vector<Camera*> order;
    Camera::GetDrawOrder(order);
    // The list is already sorted by depth here; dropping edits it in place and keeps everything
    // from the last covering camera on.
    Camera::DropCovered(order);
    EXPECT_EQ(order, c.drawn) << c.what;
  }
}
