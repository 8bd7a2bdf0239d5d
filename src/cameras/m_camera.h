#pragma once
// The scene camera director. Along the road the car's check volume meets camera targets; each
// one starts a transition of the framing camera (pitch, yaw, roll, paddings, field of view) to
// the target's values, after which the target is applied every frame and the camera rig node
// CameraT is put where the framing says. Velocity targets retune the chase camera instead, and
// the ramp nitro hands the view over to the chase camera. A bonus level's own target, once
// set, is eased toward every frame and wins over the road's.
#include <array>
#include <optional>

#include "cameras/position_and_rotation.h"
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/tween/tween.h"

class CameraMultiTarget;
class CarCameraScript;
class CameraTarget;
class VelocityCameraTarget;

class M_Camera : public plat::Component, public ManagerSlot<M_Camera> {
  PLAT_COMPONENT(M_Camera)
 public:
  // Tween slots of a transition; the field of view's is the last.
  enum TweenSlot { kPitch, kYaw, kRoll, kPaddingLeft, kPaddingRight, kPaddingUp, kPaddingDown, kFieldOfView,
                   kTweenCount };

  plat::Ref<::CarCameraScript> CarCameraScript;
  plat::Ref<::CameraMultiTarget> CameraMultiTarget;
  plat::Ref<plat::GameObject> CameraT;
  bool IsAnimation = false;
  bool IsActiveFollow = false;
  plat::Ref<CameraTarget> BonusLevelActiveCameraTarget;
  plat::Ref<CameraTarget> activeCameraTarget;
  std::array<plat::Tween, kTweenCount> Tweens{};
  float TruckOffsetRight = 0;
  float TruckOffsetLeft = 0;
  float TruckOffsetYaw = 0;
  float ExtraPadding = 0;
  std::optional<PositionAndRotation> posAndRot;
  float _pitchA = 0, _pitchB = 0, _yawA = 0, _yawB = 0, _rollA = 0, _rollB = 0;

  // Lowest and highest height the rig is placed at while following.
  static constexpr float kMinRigHeight = 1;
  static constexpr float kMaxRigHeight = 99999;

  void GoToCamera(CameraTarget* target);
  void GoToCamera(VelocityCameraTarget* target);
  void CameraMultiTargetOffCarCameraScriptOn();
  void ResetTweens();
  // What a new level starts with: the framing camera on, the chase camera off with the level's
  // damping (1.5 for height and rotation) and smooth time (0.25).
  void PrepareForLevel();

  // Frames the car of a level just built at once, with the road's camera target nearest to it
  // and no transition, so the first frame drawn already shows the car. The target's trigger
  // then starts a transition from where the camera already is, which changes nothing.
  void FrameNewLevel(plat::GameObject& levelRoot, plat::GameObject& car);
  // The road camera target nearest to a point among the level's (null without any).
  static CameraTarget* NearestTarget(plat::GameObject& levelRoot, const plat::Vec3& point);
  // An angle as the transitions compare them: shifted by 720 and taken modulo 360.
  static float NormalizedAngle(float degrees);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

  // The per-frame step with explicit frame times (LateUpdate passes the real ones).
  void FollowStep(float dt, float unscaledDt);

 private:
  void ChooseTruckOffsets();
  void ApplyRoadTarget(const CameraTarget& target, float dt);
  void EaseTowardBonusTarget(const CameraTarget& target, float unscaledDt);
  void PlaceRig(bool clampHeight);
  plat::Tween AngleTween(float from, float to, float duration, void (*apply)(::CameraMultiTarget&, float));
  plat::Tween PaddingTween(float ::CameraMultiTarget::*padding, float to, float duration);
};
