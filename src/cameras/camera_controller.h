#pragma once
// The vehicle camera rig: follows the bound vehicle smoothly, turns to look along its travel
// (swinging out when it drifts), lets the player orbit it by dragging, keeps the camera out of
// walls and offers a list of views that the player cycles through; the chosen view is kept
// under "CameraIndex".
//
// Hierarchy: the rig root (this object, at the target point, world rotation identity) ->
// HorizontalRotation (yaw, turned in world space) -> VerticalRotation (pitch about its local x)
// -> CameraView (placed by the active view for the vehicle's size).
#include <string>
#include <vector>

#include "cameras/camera_preset.h"
#include "platform/core/event.h"
#include "platform/physics/physics_types.h"
#include "vehicle/initialize_player.h"

namespace plat {
class Camera;
}
class UserInput;

class CameraController : public InitializePlayer {
  PLAT_COMPONENT(CameraController)
 public:
  std::vector<CameraPreset> CameraPresets;
  plat::Ref<plat::GameObject> HorizontalRotation;
  plat::Ref<plat::GameObject> VerticalRotation;
  plat::Ref<plat::Camera> CameraView;
  float ChangeCameraSpeed = 5;
  float DistanceAfterMouseMove = 5;
  int ObstacleMask = 0;
  float DistanceToObstacle = 0.1f;
  // The key that cycles the views on a desktop (the player input's change-view event does the
  // same), by its name; an empty or unknown name switches it off.
  std::string ChangeViewKey = "C";

  int ActivePresetIndex = -1;
  float SqrMinDistance = 0;
  uint64_t CurrentFrame = ~uint64_t(0);
  float CurrentDistanceAfterMouseMove = 0;
  float SetCameraSpeed = 0;
  plat::Quat TargetHorizontalRotation{1, 0, 0, 0};
  float TargetVerticalRotation = 0;
  plat::CoroutineHandle SoftMoveCameraSequence;
  plat::Ref<UserInput> UserControl;
  plat::Vec3 _TargetPoint{0};
  plat::Vec3 PrevTargetPoint{0};
  plat::Vec3 LocalCameraPos{0};
  float RayDistance = 0;
  plat::RaycastHit RayHit;

  static constexpr const char* kCameraIndexKey = "CameraIndex";

  const CameraPreset& ActivePreset() const;
  plat::Camera* GetCameraView() const { return CameraView.get(); }
  bool CameraRotatedManually() const { return CurrentDistanceAfterMouseMove > 0; }
  bool SoftMoveRunning() const { return softMoveRunning_; }

  bool Initialize(VehicleController* vehicle) override;
  void SetNextCamera();
  void SoftMoveCamera();
  void UpdateActiveCamera(bool fastCameraRotation);
  void OnResetCar();
  void CheckObstacles();
  // The point the rig follows this frame (cached per frame).
  plat::Vec3 TargetPoint();
  // Extra yaw in degrees while the vehicle drifts at velocityAngle degrees: the camera swings
  // out, but only on the ground and for drift angles strictly between 1 and 120 degrees.
  static float DriftSwing(float velocityAngle, float multiplier, bool grounded);
  // The size the views are placed for: the car's, plus a connected trailer's.
  float TargetSize() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

  // The follow step with an explicit frame time (LateUpdate passes the real one).
  void FollowStep(float dt);

 private:
  plat::Coroutine StartIE();
  plat::Coroutine DoSoftMoveCamera();
  void RestartSoftMove();
  void UpdateRotationTargets(float dt);
  void StopListening();
  plat::Transform* Yaw() const;
  plat::Transform* Pitch() const;
  plat::Transform* View() const;

  bool softMoveRunning_ = false;
  plat::Ref<CarController> listenedCar_;
  plat::ListenerId trailerListener_ = 0;
  plat::Ref<UserInput> listenedInput_;
  plat::ListenerId changeViewListener_ = 0;
  plat::Ref<VehicleController> listenedVehicle_;
  plat::ListenerId resetListener_ = 0;
};
