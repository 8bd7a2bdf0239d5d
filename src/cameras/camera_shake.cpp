/*
 * Adds shake to a camera node through two stored offsets. The tweens write the offsets, and the
 * after-update step reads them and moves the node, so position and rotation shakes can run
 * together without touching the pose themselves.
 */
#include "cameras/camera_shake.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/tween/tween_manager.h"

PLAT_REGISTER_COMPONENT(CameraShake);

CameraShake& CameraShake::Of(plat::GameObject& cameraNode) {
  if (CameraShake* shake = cameraNode.GetComponent<CameraShake>()) return *shake;
  return *cameraNode.AddComponent<CameraShake>();
}

plat::Tween CameraShake::ShakePosition(float duration, const plat::Vec3& strength, int vibrato, float randomness,
                                       bool fadeOut) {
  // The tween may outlive the component, so its callbacks test a reference on each call instead of
  // holding a bare this. The value is assigned, not added: two position shakes at once overwrite
  // each other.
  plat::Ref<CameraShake> self(this);
  return plat::TweenManager::Instance()
      .Shake([self] { return self ? self->positionOffset : plat::Vec3(0); },
             [self](plat::Vec3 v) {
               if (self) self->positionOffset = v;
             },
             duration, strength, vibrato, randomness, fadeOut)
      .SetTarget(*this);
}

plat::Tween CameraShake::ShakeRotation(float duration, const plat::Vec3& strength, int vibrato, float randomness,
                                       bool fadeOut) {
  plat::Ref<CameraShake> self(this);
  return plat::TweenManager::Instance()
      .Shake([self] { return self ? self->eulerOffset : plat::Vec3(0); },
             [self](plat::Vec3 v) {
               if (self) self->eulerOffset = v;
             },
             duration, strength, vibrato, randomness, fadeOut)
      .SetTarget(*this);
}

plat::Tween CameraShake::Settle(float duration) {
  eulerOffset = plat::Vec3(0);
  plat::Ref<CameraShake> self(this);
  return plat::TweenManager::Instance()
      .To([self] { return self ? self->positionOffset : plat::Vec3(0); },
          [self](plat::Vec3 v) {
            if (self) self->positionOffset = v;
          },
          plat::Vec3(0), duration)
      .SetTarget(*this);
}

void CameraShake::LateUpdate() {
  if (positionOffset == plat::Vec3(0) && eulerOffset == plat::Vec3(0)) return;
  plat::Transform& t = transform();
  // Both offsets act in the camera's own axes, hence the placed rotation on the left. The node
  // must be placed afresh each frame before this runs; otherwise a steady offset of 0.1 would add
  // another 0.1 every frame.
  const plat::Quat placed = t.rotation();
  t.SetPositionAndRotation(t.position() + placed * positionOffset, placed * plat::math::FromEuler(eulerOffset));
}

void CameraShake::Fields(plat::FieldVisitor& f) {
  f("positionOffset", positionOffset);
  f("eulerOffset", eulerOffset);
}
