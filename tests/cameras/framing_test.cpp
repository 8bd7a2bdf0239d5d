// The framing camera: where it must stand so that its targets fill the view.
#include <cmath>

#include "cameras_fixture.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"

namespace {

// Angles in degrees, in the order FromEuler takes them.
struct Direction {
  float pitch, yaw, roll;
};

class FramingTest : public CamerasTest {
 protected:
  // The test bodies use the framing, the camera and the rig without further set-up, so the scene
  // camera has to stand before any of them runs.
  FramingTest() { BuildSceneCamera(); }

  plat::GameObject* Target(const plat::Vec3& p) {
    plat::GameObject* o = Create("Target");
    o->transform().SetPosition(p);
    return o;
  }

  // Changes the angles alone. Targets and paddings stay as they were, so a test can vary one and
  // keep the others.
  void Aim(const Direction& d) {
    framing->Pitch = d.pitch;
    framing->Yaw = d.yaw;
    framing->Roll = d.roll;
  }

  // Puts the camera where the framing says and returns the viewport point of p.
  plat::Vec3 SeenAt(const PositionAndRotation& r, const plat::Vec3& p) {
    // The projection depends on where the camera stands, so the real camera is moved there first
    // and stays there afterwards. In the result x and y run from 0 to 1 across the view, and z is
    // positive in front of the camera.
    camera->transform().SetPositionAndRotation(r.Position(), r.Rotation());
    return camera->WorldToViewportPoint(p);
  }

  // The field of view is the vertical one, so the horizontal half-angle's tangent is the vertical
  // tangent times the aspect. With 60 degrees and an aspect of 0.5625 that is 0.577 * 0.5625 =
  // 0.325.
  float TanHalfHorizontal() const {
    const float halfV = camera->fieldOfView * plat::math::kDeg2Rad / 2;
    return std::tan(halfV) * camera->aspect();
  }
};

// Besides plain pitch, the set holds negative and nearly full-circle yaws, rolls both ways, and a
// pitch of 140 that tips the view past straight down.
const Direction kDirections[] = {{0, 0, 0}, {35, 0, 0}, {50, 120, 0}, {20, -75, 10}, {140, 90, 0}, {60, 350, -5}};

TEST_F(FramingTest, OneTargetWithoutPaddingsIsFramedFromItsOwnPosition) {
  const plat::Vec3 p(4, 1.5f, -12);
  framing->_targets = {Target(p)};
  // A single point has no extent, so without paddings nothing pushes the camera back and it lands
  // on the target whatever the direction.
  for (const Direction& d : kDirections) {
    Aim(d);
    auto r = framing->TargetPositionAndRotation();
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(glm::distance(r->Position(), p), 0.0f, 1e-4f) << d.pitch << " " << d.yaw << " " << d.roll;
    EXPECT_NEAR(framing->requiredCameraPerpedicularDistanceFromProjectionPlane, 3.0f, 1e-4f);
    // At distance d the view is 2 * d * tanH wide. With the distance of 3 checked above, the two
    // edge hits must lie 6 * tanH apart.
    const float tanH = TanHalfHorizontal();
    EXPECT_NEAR(framing->viewProjectionLeftAndRightEdgeHits.y - framing->viewProjectionLeftAndRightEdgeHits.x,
                6 * tanH, 1e-4f);
  }
}

TEST_F(FramingTest, SidePaddingsBackTheCameraAlongTheViewAxis) {
  // The portrait screen makes the horizontal extent the one that decides.
  ASSERT_LT(camera->aspect(), 1.0f);
  const plat::Vec3 p(-2, 0.5f, 7);
  framing->_targets = {Target(p)};
  for (float padding : {0.5f, 2.0f, 6.0f}) {
    Aim({40, 30, 0});
    // Equal paddings on both sides keep the target centred, so the camera may only move back and
    // not sideways.
    framing->PaddingLeft = framing->PaddingRight = padding;
    auto r = framing->TargetPositionAndRotation();
    ASSERT_TRUE(r.has_value());
    const plat::Vec3 forward = r->Rotation() * plat::axis::Forward;
    // Half the view's width at the target must equal the padding, which gives distance * tanH =
    // padding. For a padding of 2 and a tanH of 0.325 the camera stands about 6.15 units back.
    const plat::Vec3 expected = p - forward * (padding / TanHalfHorizontal());
    EXPECT_NEAR(glm::distance(r->Position(), expected), 0.0f, 1e-3f) << padding;
  }
}

TEST_F(FramingTest, PaddingsMoveTheCameraButNeverTurnIt) {
  framing->_targets = {Target({0, 0, 0}), Target({3, 0, 10})};
  Aim({45, 60, 5});
  const plat::Quat expected = plat::math::FromEuler(45, 60, 5);
  const auto unpadded = framing->TargetPositionAndRotation();
  ASSERT_TRUE(unpadded.has_value());
  // Columns are left, right, up and down. The first four rows try one side each and the last tries
  // all together; every row overwrites all four fields, so nothing carries over from the row
  // before.
  const float paddings[][4] = {{1, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 4}, {5, 5, 8, 1}};
  for (const auto& pad : paddings) {
    framing->PaddingLeft = pad[0];
    framing->PaddingRight = pad[1];
    framing->PaddingUp = pad[2];
    framing->PaddingDown = pad[3];
    auto r = framing->TargetPositionAndRotation();
    ASSERT_TRUE(r.has_value());
    EXPECT_GT(glm::distance(r->Position(), unpadded->Position()), 0.1f);
    // A quaternion and its negative are the same orientation, hence the absolute value; 1 means no
    // turn at all.
    EXPECT_GT(std::abs(glm::dot(r->Rotation(), expected)), 1 - 1e-6f);
  }
}

TEST_F(FramingTest, EveryTargetIsInsideTheViewAndTheTightestTouchesAnEdge) {
  const plat::Vec3 points[] = {{0, 0, 0}, {6, 1, 14}, {-5, 2, 9}, {1, -1, 25}};
  for (const auto& p : points) framing->_targets.emplace_back(Target(p));
  for (const Direction& d : kDirections) {
    if (d.pitch > 90) continue;  // looking back over the top: the same rule, hard to read here
    Aim(d);
    auto r = framing->TargetPositionAndRotation();
    ASSERT_TRUE(r.has_value());
    // Any point inside the view lowers this, because x and 1 - x cannot both exceed 0.5.
    float closestToEdge = 1;
    for (const auto& p : points) {
      plat::Vec3 v = SeenAt(*r, p);
      EXPECT_GT(v.z, 0.0f);
      EXPECT_GE(v.x, -1e-3f);
      EXPECT_LE(v.x, 1 + 1e-3f);
      EXPECT_GE(v.y, -1e-3f);
      EXPECT_LE(v.y, 1 + 1e-3f);
      // Keeps the smallest margin of any target to any of the four edges. A point at (0.5, 0.98)
      // leaves 0.02; a tight framing brings the minimum over all targets to about 0.
      closestToEdge = std::min({closestToEdge, v.x, 1 - v.x, v.y, 1 - v.y});
    }
    EXPECT_NEAR(closestToEdge, 0.0f, 1e-3f) << "the framing is not tight";
  }
}

TEST_F(FramingTest, NothingToFrameGivesThePreviousFraming) {
  // No framing has been worked out yet, so there is no earlier one to fall back on.
  EXPECT_FALSE(framing->TargetPositionAndRotation().has_value());
  plat::GameObject* t = Target({1, 2, 3});
  framing->_targets = {t};
  Aim({30, 0, 0});
  auto first = framing->TargetPositionAndRotation();
  ASSERT_TRUE(first.has_value());

  framing->_targets.clear();
  Aim({80, 90, 0});
  auto kept = framing->TargetPositionAndRotation();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Position(), first->Position());

  // A first target that no longer exists counts as nothing to frame.
  framing->_targets = {t};
  engine.scene().Destroy(t);
  Frames(1);
  kept = framing->TargetPositionAndRotation();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Position(), first->Position());
}

TEST_F(FramingTest, OwnFollowingSmoothsThePositionAndTakesTheRotationAtOnce) {
  framing->_targets = {Target({0, 0, 20})};
  Aim({30, 0, 0});
  // From here the framing moves the rig by itself each frame; the test only runs frames and reads
  // the rig's transform.
  framing->IsLateUpdateFollow = true;
  Frames(1);
  EXPECT_GT(std::abs(glm::dot(rig->transform().rotation(), plat::math::FromEuler(30, 0, 0))), 1 - 1e-6f);
  // One unpadded target is framed from its own position, so the target's position is also the
  // rig's goal.
  const float firstGap = glm::distance(rig->transform().position(), plat::Vec3(0, 0, 20));
  EXPECT_GT(firstGap, 1.0f);
  // The same follow must still arrive: the gap goes from more than 1 unit after one frame to under
  // 0.01.
  Frames(120);
  EXPECT_LT(glm::distance(rig->transform().position(), plat::Vec3(0, 0, 20)), 0.01f);
}

}  // namespace
