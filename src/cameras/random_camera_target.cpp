/*
 * Overwrites the yaw, circling speed and pitch of the CameraTarget beside it when it starts.
 */
#include "cameras/random_camera_target.h"

#include "cameras/camera_target.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

PLAT_REGISTER_COMPONENT(RandomCameraTarget);

void RandomCameraTarget::Start() { Choose(plat::Random::value()); }

void RandomCameraTarget::Choose(float draw) {
  CameraTarget* target = GetComponent<CameraTarget>();
  if (!target) {
    plat::Log::Warning(name(), "RandomCameraTarget without a CameraTarget on the same object");
    return;
  }
  // A draw of 0.3 gives yaw 90 turning at +30; 0.5 gives yaw -90 turning at -30.
  const float sign = draw < 0.5f ? 1.0f : -1.0f;
  target->SetRoadRelativeYaw(sign * kYaw);
  target->YawAnimationSpeed = sign * kYawAnimationSpeed;
  target->Pitch = kPitch;
}
