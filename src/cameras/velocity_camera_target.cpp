/*
 * Hides the marker's own mesh as it wakes and exposes its three tuning values to the field visitor
 * by name.
 */
#include "cameras/velocity_camera_target.h"

#include "platform/render/mesh_renderer.h"

PLAT_REGISTER_COMPONENT(VelocityCameraTarget);

void VelocityCameraTarget::Awake() {
  if (auto* renderer = GetComponent<plat::MeshRenderer>()) renderer->SetEnabled(false);
}

void VelocityCameraTarget::Fields(plat::FieldVisitor& f) {
  f("TargetDistance", TargetDistance);
  f("TargetHeight", TargetHeight);
  f("AniTime", AniTime);
}
