/*
 * Keeps the chase camera behind and above a car. Update runs the follow step with the distance and
 * height that the last LateUpdate stored, so a newly chosen framing shows one frame later;
 * FixedUpdate touches only the field of view. While IsTargetHit is set, distance and height come
 * from TargetDistance and TargetHeight, which M_Camera tweens after TakeOverFromCurrentFraming has
 * seeded them.
 */
#include "cameras/car_camera_script.h"

#include "flow/m_level.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/smooth_damp.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "cameras/quaternion_util.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(CarCameraScript);

namespace {
// Trucks need more room: their own hang and the extra for a trailer behind them.
constexpr float kTruckTrailerDistance = 20, kTruckTrailerHeight = 10;
constexpr float kTruckDistance = 12, kTruckHeight = 5;
constexpr float kTrailerExtraDistance = 8, kTrailerExtraHeight = 5;

const CarController* CurrentCarController() {
  M_Level* level = M_Level::I();
  const plat::GameObject* current = level ? level->CurrentCar.get() : nullptr;
  return current ? current->GetComponent<CarController>() : nullptr;
}
}  // namespace

void CarCameraScript::Update() { Follow(plat::Time::deltaTime()); }

void CarCameraScript::Follow(float dt) {
  plat::GameObject* followed = car.get();
  if (!followed) return;
  plat::Transform& self = transform();
  const plat::Vec3 target = followed->transform().position();
  const plat::Vec3 current = self.position();

  // The height closes a share of its gap each frame: with heightDampening 2 and a frame of 0.02 s,
  // 4% of it. The clamp keeps a long frame from overshooting.
  const float h = current.y + (target.y + height - current.y) * plat::math::Clamp01(heightDampening * dt);
  // Returning here leaves the rotation and both damping velocities untouched as well as the
  // position.
  if (h < kMinHeight) return;

  // Only the camera's yaw is used, so its pitch does not shorten the distance along the ground. At
  // yaw 0 and distance 8, a car at z 100 puts the goal at z 92.
  const plat::Vec3 f = plat::math::AngleAxis(self.eulerAngles().y, plat::axis::Up) * plat::axis::Forward;
  pos = {target.x - f.x * distance, h, target.z - f.z * distance};
  self.SetPosition(plat::math::SmoothDamp(current, pos, velA, smoothDampTime, plat::math::kNoSpeedLimit, dt));

  // Taken after the move, so that the look direction fits the position just set.
  relativePos = target - self.position();
  rotation = plat::math::LookRotation(relativePos, plat::axis::Up);
  self.SetRotation(QuaternionUtil::SmoothDamp(self.rotation(), rotation, velB, smoothDampTime, dt));
}

void CarCameraScript::LateUpdate() { ChooseDistanceAndHeight(); }

void CarCameraScript::ChooseDistanceAndHeight() {
  M_Level* level = M_Level::I();
  if (!level || !level->CurrentCar) return;
  const CarController* controller = CurrentCarController();
  const bool truck = controller && controller->IsTruck;
  const bool trailer = truck && controller->ConnectedTrailer;
  if (IsTargetHit) {
    distance = trailer ? TargetDistance + kTrailerExtraDistance : TargetDistance;
    height = trailer ? TargetHeight + kTrailerExtraHeight : TargetHeight;
  } else if (trailer) {
    distance = kTruckTrailerDistance;
    height = kTruckTrailerHeight;
  } else if (truck) {
    distance = kTruckDistance;
    height = kTruckHeight;
  } else if (controller) {
    distance = controller->CarCameraScriptDistance;
    height = controller->CarCameraScriptHeight;
  }
}

// Stores the framing without the trailer extra, because ChooseDistanceAndHeight adds it back: a
// truck with a trailer at distance 20 stores 12, and 12 + 8 gives 20 again, so nothing jumps. If a
// target is already in effect, its values stay and the next tween carries on from them.
void CarCameraScript::TakeOverFromCurrentFraming() {
  if (!IsTargetHit) {
    const CarController* controller = CurrentCarController();
    const bool trailer = controller && controller->IsTruck && controller->ConnectedTrailer;
    TargetDistance = trailer ? distance - kTrailerExtraDistance : distance;
    TargetHeight = trailer ? height - kTrailerExtraHeight : height;
  }
  IsTargetHit = true;
}

void CarCameraScript::FixedUpdate() {
  plat::GameObject* followed = car.get();
  plat::Camera* camera = Camera.get();
  if (!followed || !camera) return;
  const plat::Rigidbody* body = followed->GetComponent<plat::Rigidbody>();
  const float speed = body ? glm::length(body->velocity()) : 0.0f;
  // With a physics step of 0.02 s, zoomRatio 20 and speed 30, this adds 12 degrees to defaultFOV.
  // A car without a body counts as standing still.
  camera->fieldOfView = defaultFOV + speed * zoomRatio * plat::Time::fixedDeltaTime();
}

void CarCameraScript::Fields(plat::FieldVisitor& f) {
  f("Camera", Camera);
  f("car", car);
  f("distance", distance);
  f("height", height);
  f("rotationDampening", rotationDampening);
  f("heightDampening", heightDampening);
  f("zoomRatio", zoomRatio);
  f("defaultFOV", defaultFOV);
  f("smoothDampTime", smoothDampTime);
  f("IsTargetHit", IsTargetHit);
  f("TargetDistance", TargetDistance);
  f("TargetHeight", TargetHeight);
}
