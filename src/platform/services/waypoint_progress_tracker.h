#pragma once
// Follows a car's progress along a waypoint circuit and moves a target marker ahead of it for
// the driver to aim at. Progress advances "smoothly along the route": each frame in which the
// car is ahead of the progress point, the progress distance closes half of the gap (measured
// along the route), so it trails the car by a little and never runs backwards. The marker sits lookAheadForTargetOffset +
// lookAheadForTargetFactor x speed ahead of the progress point and faces along the route at
// lookAheadForSpeedOffset + lookAheadForSpeedFactor x speed.
#include "platform/core/component.h"
#include "platform/services/waypoint_circuit.h"

namespace plat {

class WaypointProgressTracker : public Component {
  PLAT_COMPONENT(WaypointProgressTracker)
 public:
  static constexpr const char* kTargetName = "WaypointTargetObject";

  Ref<WaypointCircuit> circuit;
  // The marker moved ahead of the car. When none is given at the first frame, the tracker makes
  // a child of its own object named "WaypointTargetObject" (or adopts an existing one).
  Ref<GameObject> target;
  float lookAheadForTargetOffset = 5;
  float lookAheadForTargetFactor = 0.1f;
  float lookAheadForSpeedOffset = 10;
  float lookAheadForSpeedFactor = 0.2f;
  // Time constant, in seconds, of the smoothing of speed.
  float speedSmoothTime = 0.25f;

  // Distance along the route reached so far (not wrapped on a closed circuit: a second lap
  // counts on from Length). Writing it moves the progress point there; no speed is inferred
  // from the jump.
  float progressDistance() const { return progressDistance_; }
  void SetProgressDistance(float distance);
  // How fast the car advances along the route, in units per second (smoothed; never negative).
  float speed() const { return speed_; }
  // The route point at the progress distance.
  RoutePoint progressPoint() const;
  Transform* targetTransform() const;

  // Starts over: progress 0, speed 0, the marker placed for that.
  void Reset();
  // As Reset, but with the progress at the route point nearest the car.
  void ResetToNearest();
  void SetCircuit(WaypointCircuit* next);

  void Start() override;
  void Update() override;
  // One step of the tracker over dt seconds (what Update runs with the frame time).
  void Step(float dt);
  void Fields(FieldVisitor& f) override;

 private:
  void EnsureTarget();
  void PlaceTarget();

  float progressDistance_ = 0;
  float speed_ = 0;
  Vec3 lastPosition_{0, 0, 0};
  bool hasLastPosition_ = false;
};

}  // namespace plat
