/*
 * Makes a camera rig follow a vehicle: the root trails a point on it, separate yaw and pitch
 * objects ease toward target rotations, and the view stands at an offset taken from the active
 * preset and the target's size. Initialize binds the car, while StartIE waits for the vehicle and
 * its control before subscribing and restoring the stored view. LateUpdate then runs FollowStep. A
 * change of view or a connected trailer starts a coroutine that moves LocalCameraPos, the
 * unobstructed placement, and takes over the obstacle check from FollowStep until it ends.
 */
#include "cameras/camera_controller.h"

#include <cmath>

#include "drivers/user_input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/services/prefs_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer.h"
#include "vehicle/vector_extentions.h"

PLAT_REGISTER_COMPONENT(CameraController);

namespace {
const CameraPreset kNoPreset{};

// Drift angles outside (1, 120) degrees add no swing.
constexpr float kMinDriftAngle = 1, kMaxDriftAngle = 120;
// Rate at which the follow speed moves between its two values.
constexpr float kFollowSpeedBlendRate = 5;
// Squared, so about 0.00001 units; the dot limit below is about 0.16 degrees.
constexpr float kSamePositionSqr = 1e-10f;
constexpr float kSameRotationDot = 0.999999f;

plat::Quat FlatLook(const plat::Vec3& forward) {
  const plat::Vec3 flat = VectorExtentions::ZeroHeight(forward);
  if (plat::math::SqrMagnitude(flat) < 1e-12f) return plat::math::Identity();
  return plat::math::LookRotation(flat, plat::axis::Up);
}
}  // namespace

plat::Transform* CameraController::Yaw() const {
  plat::GameObject* o = HorizontalRotation.get();
  return o ? &o->transform() : nullptr;
}
plat::Transform* CameraController::Pitch() const {
  plat::GameObject* o = VerticalRotation.get();
  return o ? &o->transform() : nullptr;
}
plat::Transform* CameraController::View() const {
  plat::Camera* c = CameraView.get();
  return c ? &c->transform() : nullptr;
}

const CameraPreset& CameraController::ActivePreset() const {
  // A bad index yields a default preset, so callers need no check of their own.
  if (ActivePresetIndex < 0 || ActivePresetIndex >= int(CameraPresets.size())) return kNoPreset;
  return CameraPresets[ActivePresetIndex];
}

// --- binding ---------------------------------------------------------------------------------

bool CameraController::Initialize(VehicleController* vehicle) {
  // Must come before the base class rebinds: the handle belongs to the car it was added to, which
  // listenedCar_ remembers.
  if (CarController* previous = listenedCar_.get()) previous->OnConnectTrailer.Remove(trailerListener_);
  listenedCar_.reset();
  InitializePlayer::Initialize(vehicle);
  if (CarController* car = Car.get()) {
    plat::Ref<CameraController> self(this);
    trailerListener_ = car->OnConnectTrailer.Add([self] {
      if (CameraController* c = self.get()) c->SoftMoveCamera();
    });
    listenedCar_ = car;
  }
  return IsInitialized;
}

void CameraController::StopListening() {
  // Each handle is removed from the object it was added to, not from the current Car or Vehicle,
  // which may differ by now.
  if (CarController* car = listenedCar_.get()) car->OnConnectTrailer.Remove(trailerListener_);
  if (UserInput* input = listenedInput_.get()) input->OnChangeViewAction.Remove(changeViewListener_);
  if (VehicleController* vehicle = listenedVehicle_.get()) vehicle->ResetVehicleAction.Remove(resetListener_);
  listenedCar_.reset();
  listenedInput_.reset();
  listenedVehicle_.reset();
}

// --- views -----------------------------------------------------------------------------------

float CameraController::TargetSize() const {
  const CarController* car = Car.get();
  if (!car) return 0;
  float size = car->Size();
  if (const Trailer* trailer = car->ConnectedTrailer.get()) {
    // A car of size 4 with a trailer of size 6 counts as 10, and the preset places the camera for
    // that.
    if (const auto* body = trailer->GetComponent<VehicleController>()) size += body->Size();
  }
  return size;
}

void CameraController::SetNextCamera() {
  if (CameraPresets.empty()) return;
  // Wraps round: with three views, 2 is followed by 0. The stored index is what StartIE restores.
  ActivePresetIndex = (ActivePresetIndex + 1) % int(CameraPresets.size());
  plat::PrefStore::Instance().SetInt(kCameraIndexKey, ActivePresetIndex);
  UpdateActiveCamera(false);
  RestartSoftMove();
}

// The view stays the same, but a new trailer changes TargetSize and with it the placement.
void CameraController::SoftMoveCamera() {
  UpdateActiveCamera(false);
  RestartSoftMove();
}

void CameraController::RestartSoftMove() {
  // Two running moves would both pull at LocalCameraPos. The flag is cleared here because a
  // stopped coroutine never reaches its own last lines.
  if (softMoveRunning_) StopCoroutine(SoftMoveCameraSequence);
  softMoveRunning_ = false;
  SoftMoveCameraSequence = StartCoroutine(DoSoftMoveCamera());
}

void CameraController::UpdateActiveCamera(bool fastCameraRotation) {
  if (ActivePresetIndex < 0 || ActivePresetIndex >= int(CameraPresets.size())) {
    plat::Log::Warning(name(), "Camera view " + std::to_string(ActivePresetIndex) + " does not exist");
    return;
  }
  const CameraPreset& preset = ActivePreset();
  SqrMinDistance = preset.MinDistanceForRotation * preset.MinDistanceForRotation;
  if (!fastCameraRotation) return;

  if (preset.EnableRotation) {
    const VehicleController* vehicle = Vehicle.get();
    // The snap sets targets and objects alike; setting only one would make the rig swing
    // afterwards.
    TargetHorizontalRotation = vehicle ? FlatLook(vehicle->transform().forward()) : plat::math::Identity();
    if (plat::Transform* yaw = Yaw()) yaw->SetRotation(TargetHorizontalRotation);
    TargetVerticalRotation = 0;
    if (plat::Transform* pitch = Pitch()) pitch->SetLocalRotation(plat::math::Identity());
  }
  const float size = TargetSize();
  LocalCameraPos = preset.GetLocalPosition(size);
  RayDistance = glm::length(LocalCameraPos);
  if (plat::Transform* view = View()) {
    view->SetLocalPosition(LocalCameraPos);
    view->SetLocalRotation(preset.GetLocalRotation(size));
  }
}

void CameraController::OnResetCar() {
  transform().SetPosition(TargetPoint());
  if (ActivePreset().EnableRotation) UpdateActiveCamera(true);
}

// --- lifecycle -------------------------------------------------------------------------------

void CameraController::Awake() {
  // Presets are initialised before the first placement reads them. With no car yet, that placement
  // uses size 0.
  for (CameraPreset& preset : CameraPresets) preset.Init();
  ActivePresetIndex = 0;
  UpdateActiveCamera(true);
}

void CameraController::Start() { StartCoroutine(StartIE()); }

plat::Coroutine CameraController::StartIE() {
  while (!Vehicle) co_await plat::NextFrame{};
  VehicleController* vehicle = Vehicle.get();
  // Previous and current target start out equal, so the first follow step sees no false jump.
  PrevTargetPoint = TargetPoint();
  transform().SetPosition(PrevTargetPoint);
  TargetHorizontalRotation = FlatLook(vehicle->transform().forward());
  if (plat::Transform* yaw = Yaw()) yaw->SetRotation(TargetHorizontalRotation);
  if (plat::Transform* pitch = Pitch()) pitch->SetLocalRotation(plat::math::Identity());
  transform().SetRotation(plat::math::Identity());
  plat::Ref<CameraController> self(this);
  resetListener_ = vehicle->ResetVehicleAction.Add([self] {
    if (CameraController* c = self.get()) c->OnResetCar();
  });
  listenedVehicle_ = vehicle;

  while (Vehicle && !Vehicle->CarControl()) co_await plat::NextFrame{};
  if (!Vehicle) co_return;
  // Another kind of control leaves the view-change action unbound; the stored view is restored all
  // the same.
  if (auto* input = dynamic_cast<UserInput*>(Vehicle->CarControl())) {
    UserControl = input;
    changeViewListener_ = input->OnChangeViewAction.Add([self] {
      if (CameraController* c = self.get()) c->SetNextCamera();
    });
    listenedInput_ = input;
  }
  const int stored = plat::PrefStore::Instance().GetInt(kCameraIndexKey, 0);
  // A stored view this rig does not have (another rig's list) falls back to the first.
  ActivePresetIndex = stored >= 0 && stored < int(CameraPresets.size()) ? stored : 0;
  UpdateActiveCamera(true);
}

void CameraController::OnDestroy() { StopListening(); }

void CameraController::Update() {
  if (ChangeViewKey.empty()) return;
  const plat::Key key = plat::KeyFromName(ChangeViewKey);
  if (key != plat::Key::None && plat::Input::GetKeyDown(key)) SetNextCamera();
}

// --- following -------------------------------------------------------------------------------

plat::Vec3 CameraController::TargetPoint() {
  const uint64_t frame = plat::Time::frameCount();
  // One point per frame: every caller in a frame sees the value the first one computed, so
  // rotation and position follow the same target.
  if (frame == CurrentFrame) return _TargetPoint;
  CurrentFrame = frame;
  const VehicleController* vehicle = Vehicle.get();
  const plat::Rigidbody* body = vehicle ? vehicle->RB() : nullptr;
  if (!body) {
    // With nothing to follow, the rig's own position makes it stay put.
    _TargetPoint = transform().position();
  } else {
    // The velocity term leads the car: 20 units/s with a multiplier of 0.1 aims 2 units ahead of
    // the centre of its bounds.
    _TargetPoint = body->velocity() * ActivePreset().VelocityMultiplier +
                   vehicle->transform().TransformPoint(vehicle->Bounds().center);
  }
  return _TargetPoint;
}

void CameraController::LateUpdate() { FollowStep(plat::Time::deltaTime()); }

// Only sets targets; FollowStep eases toward them. The cases go by priority: presets without
// rotation, a drag in progress, the view left by a drag, then automatic following.
void CameraController::UpdateRotationTargets(float dt) {
  const CameraPreset& preset = ActivePreset();
  if (!preset.EnableRotation) {
    TargetHorizontalRotation = plat::math::Identity();
    TargetVerticalRotation = 0;
    return;
  }
  const VehicleController* vehicle = Vehicle.get();
  if (plat::Input::GetMouseButton(0)) {
    // A fresh drag starts its pitch from 0, not from the automatic angle.
    if (!CameraRotatedManually()) TargetVerticalRotation = 0;
    TargetHorizontalRotation =
        TargetHorizontalRotation * plat::math::AngleAxis(plat::Input::GetAxis("Mouse X"), plat::axis::Up);
    TargetVerticalRotation = plat::math::Clamp(TargetVerticalRotation - plat::Input::GetAxis("Mouse Y"),
                                               preset.MinVerticalAngle, preset.MaxVerticalAngle);
    CurrentDistanceAfterMouseMove = DistanceAfterMouseMove;
    return;
  }
  if (CameraRotatedManually()) {
    // The dragged view is held for a driven distance, not a time: speed 10 over 0.02 s uses up
    // 0.2, and a standing car uses none.
    CurrentDistanceAfterMouseMove -= (vehicle ? vehicle->CurrentSpeed() : 0.0f) * dt;
    return;
  }
  const plat::Vec3 root = transform().position();
  const plat::Vec3 target = TargetPoint();
  const plat::Vec3 d = VectorExtentions::ZeroHeight(target) - VectorExtentions::ZeroHeight(root);
  // Too close to the target, the direction is mostly noise, so the old targets stay.
  if (plat::math::SqrMagnitude(d) < SqrMinDistance) return;
  const plat::Vec3 toTarget = glm::normalize(target - root);
  // A target above the root gives a negative angle: toTarget.y of 0.5 becomes -30 degrees before
  // the preset's limits. The inner clamp keeps rounding from taking asin out of its domain.
  TargetVerticalRotation = plat::math::Clamp(std::asin(plat::math::Clamp(-toTarget.y, -1.0f, 1.0f)) * plat::math::kRad2Deg,
                                             preset.MinVerticalAngle, preset.MaxVerticalAngle);
  TargetHorizontalRotation = plat::math::LookRotation(d, plat::axis::Up);
  if (vehicle) {
    const float swing =
        DriftSwing(vehicle->VelocityAngle(), preset.AdditionalRotationMultiplier, vehicle->VehicleIsGrounded());
    if (swing != 0) TargetHorizontalRotation = TargetHorizontalRotation * plat::math::AngleAxis(swing, plat::axis::Up);
  }
}

float CameraController::DriftSwing(float velocityAngle, float multiplier, bool grounded) {
  if (!grounded) return 0;
  const float size = std::abs(velocityAngle);
  // With a multiplier of 0.5, an angle of 20 gives -10, while angles of 0.5 and 130 give 0.
  if (size <= kMinDriftAngle || size >= kMaxDriftAngle) return 0;
  return -(velocityAngle * multiplier);
}

void CameraController::FollowStep(float dt) {
  const CameraPreset& preset = ActivePreset();
  // Runs before the root moves, since it takes the direction from the root to the target.
  UpdateRotationTargets(dt);

  const float turn = dt * preset.SetRotationSpeed;
  if (plat::Transform* yaw = Yaw()) yaw->SetRotation(plat::math::Lerp(yaw->rotation(), TargetHorizontalRotation, turn));
  if (plat::Transform* pitch = Pitch()) {
    pitch->SetLocalRotation(plat::math::Lerp(
        pitch->localRotation(), plat::math::AngleAxis(TargetVerticalRotation, plat::axis::Right), turn));
  }

  const float wanted = CameraRotatedManually() ? preset.RotatedManuallySetPositionSpeed : preset.SetPositionSpeed;
  // At 0.02 s a tenth of the gap closes per frame, so leaving a dragged view does not jerk the
  // follow speed.
  SetCameraSpeed = plat::math::Lerp(SetCameraSpeed, wanted, plat::math::Clamp01(dt * kFollowSpeedBlendRate));

  const plat::Vec3 target = TargetPoint();
  transform().SetPosition(
      VectorExtentions::SuperSmoothLerp(transform().position(), PrevTargetPoint, target, dt, SetCameraSpeed));
  // The next step needs this frame's target to know how the target moved.
  PrevTargetPoint = target;

  if (!softMoveRunning_) CheckObstacles();
}

void CameraController::CheckObstacles() {
  plat::Transform* view = View();
  if (!view) return;
  const plat::Vec3 root = transform().position();
  // Toward where the camera would stand unobstructed, so a camera already pulled onto the root
  // still finds its way back out.
  plat::Transform* holder = view->parent();
  const plat::Vec3 free = holder ? holder->TransformPoint(LocalCameraPos) : LocalCameraPos;
  const plat::Vec3 offset = free - root;
  const float length = glm::length(offset);
  plat::PhysicsWorld* world = plat::PhysicsWorld::Instance();
  if (!world || length < 1e-6f ||
      !world->Raycast(root, offset / length, RayHit, RayDistance, ObstacleMask, plat::QueryTriggers::Ignore)) {
    view->SetLocalPosition(LocalCameraPos);
    return;
  }
  const plat::Vec3 back = root - RayHit.point;
  const float toRoot = glm::length(back);
  // With a hit 4 units out and DistanceToObstacle 0.5 the view stands at 3.5; a hit within 0.5
  // puts it on the root rather than behind it.
  view->SetPosition(toRoot <= DistanceToObstacle ? root : RayHit.point + back / toRoot * DistanceToObstacle);
}

plat::Coroutine CameraController::DoSoftMoveCamera() {
  softMoveRunning_ = true;
  const CameraPreset& preset = ActivePreset();
  const float size = TargetSize();
  // The goal is read once; a change of view or trailer needs RestartSoftMove to be noticed.
  const plat::Vec3 targetPosition = preset.GetLocalPosition(size);
  const plat::Quat targetRotation = preset.GetLocalRotation(size);
  while (true) {
    plat::Transform* view = View();
    if (!view) break;
    const plat::Quat rotation = view->localRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    const float dot = std::abs(glm::dot(rotation, targetRotation));
    // The unobstructed placement is what moves; a wall in the way only pulls the camera in.
    if (plat::math::SqrMagnitude(LocalCameraPos - targetPosition) < kSamePositionSqr && dot > kSameRotationDot) {
      RayDistance = glm::length(LocalCameraPos);
      break;
    }
    const float k = plat::math::Clamp01(plat::Time::deltaTime() * ChangeCameraSpeed);
    // Closes the share k of the remaining gap, so the move slows toward its end and needs the
    // tolerance test above to finish.
    LocalCameraPos = LocalCameraPos + (targetPosition - LocalCameraPos) * k;
    view->SetLocalPosition(LocalCameraPos);
    view->SetLocalRotation(plat::math::Lerp(rotation, targetRotation, k));
    RayDistance = glm::length(LocalCameraPos) + DistanceToObstacle;
    CheckObstacles();
    co_await plat::WaitForEndOfFrame{};
  }
  // Both ways out of the loop come here, a missing view included, so that FollowStep takes the
  // obstacle check back.
  softMoveRunning_ = false;
  SoftMoveCameraSequence = {};
}

// The active view is not a field; it comes from the preference store.
void CameraController::Fields(plat::FieldVisitor& f) {
  InitializePlayer::Fields(f);
  f("CameraPresets", CameraPresets);
  f("HorizontalRotation", HorizontalRotation);
  f("VerticalRotation", VerticalRotation);
  f("CameraView", CameraView);
  f("ChangeCameraSpeed", ChangeCameraSpeed);
  f("DistanceAfterMouseMove", DistanceAfterMouseMove);
  f("ObstacleMask", ObstacleMask);
  f("DistanceToObstacle", DistanceToObstacle);
  f("ChangeViewKey", ChangeViewKey);
}
