/*
 * Turns its own object, at a fixed elevation, to a heading kept SideAngle away from the view's.
 * Each LateUpdate measures the view's heading, then either snaps to the goal, on the first
 * placement or after a cut, or eases toward it.
 */
#include "cameras/sun_follows_view.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/smooth_damp.h"
#include "platform/render/camera.h"

PLAT_REGISTER_COMPONENT(SunFollowsView);

// Degrees about the vertical: 0 along +z, 90 along +x.
float SunFollowsView::ViewHeading(const plat::Quat& cameraRotation) {
  plat::Vec3 along = cameraRotation * plat::Vec3(0, 0, 1);
  // Looking (nearly) straight down, the forward's ground part is noise; the top of the picture
  // points the way the view faces.
  if (along.x * along.x + along.z * along.z < 0.01f) along = cameraRotation * plat::Vec3(0, 1, 0);
  return std::atan2(along.x, along.z) * plat::math::kRad2Deg;
}

plat::GameObject* SunFollowsView::ViewObject() const {
  if (plat::GameObject* view = View.get()) return view;
  plat::Camera* camera = plat::Camera::main();
  return camera ? camera->gameObject() : nullptr;
}

void SunFollowsView::Start() { LateUpdate(); }

void SunFollowsView::LateUpdate() {
  plat::GameObject* view = ViewObject();
  if (!view) return;
  const float seen = ViewHeading(view->transform().rotation());
  // Compares the view with its own last heading, not with the sun's, so a sun still lagging behind
  // does not count as a cut.
  const bool cut = placed_ && std::abs(plat::math::DeltaAngle(viewHeading_, seen)) > CutAngle;
  viewHeading_ = seen;
  const float target = seen + SideAngle;
  if (!placed_ || cut) {
    heading_ = target;
    // Speed left over from before the cut would carry the sun past its new place.
    velocity_ = 0;
    placed_ = true;
  } else {
    // Eased along the shorter way round: the target is unwrapped next to the current heading.
    const float near = heading_ + plat::math::DeltaAngle(heading_, target);
    heading_ = plat::math::SmoothDamp(heading_, near, velocity_, SmoothTime, plat::math::kNoSpeedLimit,
                                      plat::Time::unscaledDeltaTime());
    // Wraps into -180 to 180, so 190 becomes -170; the goal is unwrapped afresh each frame, so
    // this causes no jump.
    heading_ = plat::math::Repeat(heading_ + 180, 360) - 180;
  }
  Place();
}

void SunFollowsView::Place() { transform().SetRotation(plat::math::FromEuler(Elevation, heading_, 0)); }

void SunFollowsView::Fields(plat::FieldVisitor& f) {
  f("View", View);
  f("Elevation", Elevation);
  f("SideAngle", SideAngle);
  f("SmoothTime", SmoothTime);
  f("CutAngle", CutAngle);
}
