/*
 * Steers two cameras, of which the framing one is driven directly and the chase one through its
 * settings. A road target starts eight tweens on the framing camera; while they run,
 * IsActiveFollow is false and the field-of-view tween places the rig, and once they complete
 * FollowStep takes over and applies the target every LateUpdate. Both paths end in PlaceRig, which
 * reads the framing's result and moves CameraT. Disabling the framing camera stops the following
 * and makes road targets have no effect, so PrepareForLevel has to enable it before FrameNewLevel
 * can work.
 */
#include "cameras/m_camera.h"

#include <cmath>
#include <vector>

#include "cameras/camera_multi_target.h"
#include "cameras/camera_target.h"
#include "cameras/camera_target_check.h"
#include "cameras/car_camera_script.h"
#include "cameras/velocity_camera_target.h"
#include "flow/handler_binding.h"
#include "flow/m_level.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/scalar.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_manager.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(M_Camera);

namespace {
// Initialising this constant is what runs the bindings, so it must stay although its value is not
// read.
const bool kBound = [] {
  BindManagerOperation<M_Camera>("CameraMultiTargetOffCarCameraScriptOn", &M_Camera::CameraMultiTargetOffCarCameraScriptOn);
  BindManagerOperation<M_Camera>("ResetTweens", &M_Camera::ResetTweens);
  BindManagerOperation<M_Camera>("PrepareForLevel", &M_Camera::PrepareForLevel);
  return true;
}();
}  // namespace

namespace {
// Trucks are framed wider, and a truck with a trailer from a little to the side.
constexpr float kTrailerSidePadding = 5, kTrailerYaw = -15;
constexpr float kTruckSidePadding = 2;
// The level's chase-camera settings.
constexpr float kLevelDampening = 1.5f;
constexpr float kLevelSmoothDampTime = 0.25f;
// The hand-over to the chase camera tightens its smoothing to nothing over this long.
constexpr float kChaseSmoothHandOver = 0.5f;
}  // namespace

// Brings angles from -720 upward into 0 to 360: -15 becomes 705 and then 345, and 370 becomes 10.
// Below -720 fmod would return a negative result.
float M_Camera::NormalizedAngle(float degrees) { return std::fmod(degrees + 720.0f, 360.0f); }

void M_Camera::Awake() { II = this; }

void M_Camera::OnDestroy() { ResetTweens(); }

void M_Camera::ResetTweens() {
  // The field-of-view tween stands for the whole transition, since all eight slots are filled
  // together with the same duration. The tweens made on the chase camera are not kept in Tweens,
  // so this does not stop them.
  if (!Tweens[kFieldOfView].IsActive()) return;
  for (plat::Tween& t : Tweens) {
    t.Kill(false);
    t = plat::Tween();
  }
}

void M_Camera::PrepareForLevel() {
  if (::CarCameraScript* chase = CarCameraScript.get()) {
    chase->SetEnabled(false);
    chase->heightDampening = kLevelDampening;
    chase->rotationDampening = kLevelDampening;
    chase->smoothDampTime = kLevelSmoothDampTime;
  }
  if (::CameraMultiTarget* framing = CameraMultiTarget.get()) framing->SetEnabled(true);
}

// On equal distances the target found first wins, because only a strictly smaller distance
// replaces it.
CameraTarget* M_Camera::NearestTarget(plat::GameObject& levelRoot, const plat::Vec3& point) {
  std::vector<CameraTarget*> targets;
  levelRoot.GetComponentsInChildren<CameraTarget>(targets, false);
  CameraTarget* nearest = nullptr;
  float best = 0;
  for (CameraTarget* t : targets) {
    const float d = glm::distance(t->transform().position(), point);
    if (!nearest || d < best) {
      nearest = t;
      best = d;
    }
  }
  return nearest;
}

void M_Camera::FrameNewLevel(plat::GameObject& levelRoot, plat::GameObject& car) {
  ::CameraMultiTarget* framing = CameraMultiTarget.get();
  if (!framing || !framing->enabled()) return;
  // The car's check volume is what the framing keeps in view; it joins on its own at creation,
  // but a level built before the director woke would still frame the previous car.
  if (CameraTargetCheck* check = car.GetComponentInChildren<CameraTargetCheck>(false)) {
    framing->_targets.assign(1, plat::Ref<plat::GameObject>(check->gameObject()));
  }
  CameraTarget* target = NearestTarget(levelRoot, car.transform().position());
  if (!target) return;
  // The yaw has to be absolute before ApplyRoadTarget reads it below.
  target->MakeYawAbsolute();
  // A transition still running from before would keep writing its own values over the ones applied
  // here.
  ResetTweens();
  ChooseTruckOffsets();
  activeCameraTarget = target;
  IsAnimation = false;
  IsActiveFollow = true;
  // With a frame time of 0 a circling target adds no yaw yet; the other values are set in full.
  ApplyRoadTarget(*target, 0);
  PlaceRig(true);
}

void M_Camera::ChooseTruckOffsets() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  const CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
  // Cleared first, so that a car following a truck does not inherit the truck's offsets.
  TruckOffsetRight = TruckOffsetLeft = TruckOffsetYaw = 0;
  if (!controller || !controller->IsTruck) return;
  if (controller->ConnectedTrailer) {
    TruckOffsetRight = TruckOffsetLeft = kTrailerSidePadding;
    TruckOffsetYaw = kTrailerYaw;
  } else {
    TruckOffsetRight = TruckOffsetLeft = kTruckSidePadding;
  }
}

// Tweens a progress from 0 to 1 instead of the angle itself, so that LerpAngle can take the
// shorter way round: from 350 to 10 it turns through 20 degrees, not back through 340. The getter
// and setter share the progress through a shared_ptr, because it must outlive this call.
plat::Tween M_Camera::AngleTween(float from, float to, float duration, void (*apply)(::CameraMultiTarget&, float)) {
  plat::Ref<::CameraMultiTarget> framing = CameraMultiTarget;
  auto progress = std::make_shared<float>(0.0f);
  return plat::TweenManager::Instance()
      .To([progress] { return *progress; },
          [progress, framing, from, to, apply](float v) {
            *progress = v;
            if (::CameraMultiTarget* f = framing.get()) apply(*f, plat::math::LerpAngle(from, to, v));
          },
          1.0f, duration)
      .From(0.0f)
      .SetTarget(*this);
}

// The member pointer picks which padding is driven, so one function serves all four sides. An
// empty framing reference reads as 0 and ignores writes.
plat::Tween M_Camera::PaddingTween(float ::CameraMultiTarget::*padding, float to, float duration) {
  plat::Ref<::CameraMultiTarget> framing = CameraMultiTarget;
  return plat::TweenManager::Instance()
      .To([framing, padding] { return framing ? framing.get()->*padding : 0.0f; },
          [framing, padding](float v) {
            if (::CameraMultiTarget* f = framing.get()) f->*padding = v;
          },
          to, duration)
      .SetTarget(*this);
}

void M_Camera::GoToCamera(CameraTarget* target) {
  ::CameraMultiTarget* framing = CameraMultiTarget.get();
  if (!framing || !framing->enabled() || !target) return;
  // Hands the chase camera's distance and height back to the choice by car type.
  if (::CarCameraScript* chase = CarCameraScript.get()) chase->IsTargetHit = false;
  activeCameraTarget = target;
  // Holds FollowStep off during the transition; it would otherwise set the target's final values
  // at once and hide the tweens.
  IsActiveFollow = false;
  ResetTweens();
  ChooseTruckOffsets();

  // A circling target has no fixed yaw to tween to, so it skips the transition and FollowStep
  // applies it directly from the next step on.
  if (target->IsYawAnimation) {
    IsAnimation = false;
    IsActiveFollow = true;
    return;
  }

  const float time = target->AnimationTime;
  Tweens[kPitch] = AngleTween(NormalizedAngle(framing->Pitch), NormalizedAngle(target->Pitch), time,
                              [](::CameraMultiTarget& f, float a) { f.Pitch = a; });
  // The truck offset is added before normalising: a target yaw of 10 with a trailer's -15 gives
  // -5, which becomes 355.
  Tweens[kYaw] = AngleTween(NormalizedAngle(framing->Yaw), NormalizedAngle(target->Yaw + TruckOffsetYaw), time,
                            [](::CameraMultiTarget& f, float a) { f.Yaw = a; });
  Tweens[kRoll] = AngleTween(NormalizedAngle(framing->Roll), NormalizedAngle(target->Roll), time,
                             [](::CameraMultiTarget& f, float a) { f.Roll = a; });
  Tweens[kPaddingLeft] = PaddingTween(&::CameraMultiTarget::PaddingLeft,
                                      target->PaddingLeft + TruckOffsetLeft + ExtraPadding, time);
  Tweens[kPaddingRight] = PaddingTween(&::CameraMultiTarget::PaddingRight,
                                       target->PaddingRight + TruckOffsetRight + ExtraPadding, time);
  Tweens[kPaddingUp] = PaddingTween(&::CameraMultiTarget::PaddingUp, target->PaddingUp + ExtraPadding, time);
  Tweens[kPaddingDown] = PaddingTween(&::CameraMultiTarget::PaddingDown, target->PaddingDown + ExtraPadding, time);

  plat::Ref<plat::Camera> camera = framing->_camera;
  plat::Ref<M_Camera> self(this);
  // This tween also carries the callbacks for the whole transition, so the rig is placed once per
  // update rather than once per tween. The height is not clamped here, unlike in FollowStep. Only
  // its completion turns following back on.
  Tweens[kFieldOfView] =
      plat::TweenManager::Instance()
          .To([camera] { return camera ? camera->fieldOfView : 60.0f; },
              [camera](float v) {
                if (plat::Camera* c = camera.get()) c->fieldOfView = v;
              },
              target->fieldOfVieww, time)
          .OnUpdate([self] {
            if (M_Camera* m = self.get()) {
              m->IsAnimation = true;
              m->PlaceRig(false);
            }
          })
          .OnComplete([self] {
            if (M_Camera* m = self.get()) {
              m->IsAnimation = false;
              m->IsActiveFollow = true;
            }
          })
          .SetTarget(*this);
}

// Retunes the chase camera's distance and height and leaves the framing camera's settings alone.
// For a truck with a trailer, ChooseDistanceAndHeight adds its extra on top of the values tweened
// here.
void M_Camera::GoToCamera(VelocityCameraTarget* target) {
  if (!target) return;
  ResetTweens();
  if (::CarCameraScript* chase = CarCameraScript.get()) {
    // Must come before the tweens, whose getters read the TargetHeight and TargetDistance that it
    // seeds.
    chase->TakeOverFromCurrentFraming();
    plat::Ref<::CarCameraScript> ref(chase);
    plat::TweenManager::Instance()
        .To([ref] { return ref ? ref->TargetHeight : 0.0f; },
            [ref](float v) {
              if (ref) ref->TargetHeight = v;
            },
            target->TargetHeight, target->AniTime)
        .SetEase(plat::Ease::Linear)
        .SetTarget(*chase);
    plat::TweenManager::Instance()
        .To([ref] { return ref ? ref->TargetDistance : 0.0f; },
            [ref](float v) {
              if (ref) ref->TargetDistance = v;
            },
            target->TargetDistance, target->AniTime)
        .SetEase(plat::Ease::Linear)
        .SetTarget(*chase);
  }
  // Each velocity target acts once.
  target->gameObject()->SetActive(false);
}

// Switches the view from the framing camera to the chase camera. The smooth time runs down from
// its present value, 0.25 after PrepareForLevel, to 0, so the camera first glides in and then
// holds its place behind the car tightly.
void M_Camera::CameraMultiTargetOffCarCameraScriptOn() {
  if (::CameraMultiTarget* framing = CameraMultiTarget.get()) framing->SetEnabled(false);
  ResetTweens();
  ::CarCameraScript* chase = CarCameraScript.get();
  if (!chase) return;
  plat::Ref<::CarCameraScript> ref(chase);
  plat::TweenManager::Instance()
      .To([ref] { return ref ? ref->smoothDampTime : 0.0f; },
          [ref](float v) {
            if (ref) ref->smoothDampTime = v;
          },
          0.0f, kChaseSmoothHandOver)
      .SetEase(plat::Ease::Linear)
      .SetTarget(*chase);
  M_Level* level = M_Level::I();
  // Set before enabling, because the chase camera does nothing without a car to follow. Without a
  // level the reference is cleared.
  chase->car = level ? level->CurrentCar : plat::Ref<plat::GameObject>();
  chase->SetEnabled(true);
}

void M_Camera::LateUpdate() { FollowStep(plat::Time::deltaTime(), plat::Time::unscaledDeltaTime()); }

void M_Camera::FollowStep(float dt, float unscaledDt) {
  ::CameraMultiTarget* framing = CameraMultiTarget.get();
  if (!framing || !framing->enabled() || !IsActiveFollow) return;
  // Stored here for both branches below; EaseTowardBonusTarget blends from this value and does not
  // compute it itself.
  _pitchA = NormalizedAngle(framing->Pitch);
  if (const CameraTarget* bonus = BonusLevelActiveCameraTarget.get()) {
    // Uses unscaled time, so the easing keeps its pace when the game's time scale changes.
    EaseTowardBonusTarget(*bonus, unscaledDt);
  } else if (const CameraTarget* road = activeCameraTarget.get()) {
    ApplyRoadTarget(*road, dt);
  }
  PlaceRig(true);
}

// Dereferences CameraMultiTarget without a check, so callers must have made sure that it is set.
// Fixed angles land on the target at once, because the blend factor is 1.
void M_Camera::ApplyRoadTarget(const CameraTarget& t, float dt) {
  ::CameraMultiTarget& f = *CameraMultiTarget;
  _pitchB = NormalizedAngle(t.Pitch);
  _yawA = NormalizedAngle(f.Yaw);
  _yawB = NormalizedAngle(t.Yaw + TruckOffsetYaw);
  _rollA = NormalizedAngle(f.Roll);
  _rollB = NormalizedAngle(t.Roll);
  f.Pitch = plat::math::LerpAngle(_pitchA, _pitchB, 1);
  f.Roll = plat::math::LerpAngle(_rollA, _rollB, 1);
  if (t.IsYawAnimation) {
    // Builds on the current yaw instead of the target's: at 30 degrees per second and a frame of
    // 0.02 s it turns by 0.6 degrees.
    f.Yaw += t.YawAnimationSpeed * dt;
  } else {
    f.Yaw = plat::math::LerpAngle(_yawA, _yawB, 1);
  }
  f.PaddingLeft = t.PaddingLeft + TruckOffsetLeft + ExtraPadding;
  f.PaddingRight = t.PaddingRight + TruckOffsetRight + ExtraPadding;
  f.PaddingUp = t.PaddingUp + ExtraPadding;
  f.PaddingDown = t.PaddingDown + ExtraPadding;
  if (plat::Camera* camera = f._camera.get()) camera->fieldOfView = t.fieldOfVieww;
}

void M_Camera::EaseTowardBonusTarget(const CameraTarget& b, float unscaledDt) {
  ::CameraMultiTarget& f = *CameraMultiTarget;
  // The share of the remaining gap closed this frame, about 2% at 0.02 s. A frame of a second or
  // longer lands exactly on the target.
  const float k = plat::math::Clamp01(unscaledDt);
  _pitchB = NormalizedAngle(b.Pitch);
  _yawA = NormalizedAngle(f.Yaw);
  _yawB = NormalizedAngle(b.Yaw + TruckOffsetYaw);
  _rollA = NormalizedAngle(f.Roll);
  _rollB = NormalizedAngle(b.Roll);
  f.Pitch = plat::math::LerpAngle(_pitchA, _pitchB, k);
  f.Yaw = plat::math::LerpAngle(_yawA, _yawB, k);
  f.Roll = plat::math::LerpAngle(_rollA, _rollB, k);
  f.PaddingLeft = plat::math::Lerp(f.PaddingLeft, b.PaddingLeft + TruckOffsetLeft + ExtraPadding, k);
  f.PaddingRight = plat::math::Lerp(f.PaddingRight, b.PaddingRight + TruckOffsetRight + ExtraPadding, k);
  f.PaddingUp = plat::math::Lerp(f.PaddingUp, b.PaddingUp + ExtraPadding, k);
  f.PaddingDown = plat::math::Lerp(f.PaddingDown, b.PaddingDown + ExtraPadding, k);
  // The field of view switches at once, while the angles and paddings are eased.
  if (plat::Camera* camera = f._camera.get()) camera->fieldOfView = b.fieldOfVieww;
}

void M_Camera::PlaceRig(bool clampHeight) {
  ::CameraMultiTarget* framing = CameraMultiTarget.get();
  plat::GameObject* rig = CameraT.get();
  if (!framing || !rig) return;
  posAndRot = framing->TargetPositionAndRotation();
  // Without a result from the framing the rig stays where it was.
  if (!posAndRot) return;
  plat::Vec3 p = posAndRot->Position();
  if (clampHeight) p.y = plat::math::Clamp(p.y, kMinRigHeight, kMaxRigHeight);
  rig->transform().SetPositionAndRotation(p, posAndRot->Rotation());
}

void M_Camera::Fields(plat::FieldVisitor& f) {
  f("CarCameraScript", CarCameraScript);
  f("CameraMultiTarget", CameraMultiTarget);
  f("CameraT", CameraT);
  f("ExtraPadding", ExtraPadding);
  f("IsAnimation", IsAnimation);
  f("IsActiveFollow", IsActiveFollow);
}
