#include "cameras/camera_target.h"

#include <cmath>

#include "flow/pieces/level.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

PLAT_REGISTER_COMPONENT(CameraTarget);

void CameraTarget::Awake() {
  // The marker is drawn only while the road is being laid out.
  if (auto* renderer = GetComponent<plat::MeshRenderer>()) renderer->SetEnabled(false);
  parentRoad = gameObject()->GetComponentInParent<Road>(true);
}

void CameraTarget::Start() {
  if (!roadYawApplied_) ApplyRoadYaw();
}

void CameraTarget::ApplyRoadYaw() {
  roadYawApplied_ = true;
  const Road* road = parentRoad.get();
  if (!road) return;
  // The remainder keeps the sign of the sum, like the marker's own (possibly negative) yaw.
  Yaw = std::fmod(Yaw + road->transform().localEulerAngles().y, 360.0f);
}

void CameraTarget::SetRoadRelativeYaw(float yaw) {
  Yaw = yaw;
  if (roadYawApplied_) ApplyRoadYaw();
}

void CameraTarget::Fields(plat::FieldVisitor& f) {
  f("Pitch", Pitch);
  f("Yaw", Yaw);
  f("PaddingLeft", PaddingLeft);
  f("PaddingRight", PaddingRight);
  f("PaddingUp", PaddingUp);
  f("PaddingDown", PaddingDown);
  f("fieldOfVieww", fieldOfVieww);
  f("AnimationTime", AnimationTime);
  f("Roll", Roll);
  f("IsYawAnimation", IsYawAnimation);
  f("YawAnimationSpeed", YawAnimationSpeed);
}
