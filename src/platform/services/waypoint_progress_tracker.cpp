#include "platform/services/waypoint_progress_tracker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"

namespace plat {

PLAT_REGISTER_COMPONENT(WaypointProgressTracker);

// Progress set before the first frame (a restored position) is kept.
void WaypointProgressTracker::Start() {
  EnsureTarget();
  lastPosition_ = transform().position();
  hasLastPosition_ = true;
  PlaceTarget();
}

void WaypointProgressTracker::EnsureTarget() {
  if (target) return;
  if (GameObject* existing = gameObject()->FindChild(kTargetName)) {
    target = Ref<GameObject>(existing);
    return;
  }
  if (Scene* scene = gameObject()->scene()) target = Ref<GameObject>(scene->CreateObject(kTargetName, gameObject()));
}

Transform* WaypointProgressTracker::targetTransform() const {
  return target ? &target->transform() : nullptr;
}

void WaypointProgressTracker::SetCircuit(WaypointCircuit* next) {
  circuit = Ref<WaypointCircuit>(next);
  Reset();
}

void WaypointProgressTracker::Reset() {
  progressDistance_ = 0;
  speed_ = 0;
  lastPosition_ = transform().position();
  hasLastPosition_ = true;
  PlaceTarget();
}

void WaypointProgressTracker::ResetToNearest() {
  Reset();
  if (circuit) SetProgressDistance(circuit->NearestDistance(transform().position()));
}

void WaypointProgressTracker::SetProgressDistance(float distance) {
  if (!std::isfinite(distance)) {
    Log::Warning(name(), "ignored a progress distance that is not a number");
    return;
  }
  progressDistance_ = distance;
  // The jump is a placement, not driving: measure speed afresh from here.
  lastPosition_ = transform().position();
  hasLastPosition_ = true;
  PlaceTarget();
}

RoutePoint WaypointProgressTracker::progressPoint() const {
  if (!circuit) return RoutePoint{transform().position(), transform().forward()};
  return circuit->GetRoutePoint(progressDistance_);
}

void WaypointProgressTracker::PlaceTarget() {
  Transform* t = targetTransform();
  if (!t || !circuit) return;
  const RoutePoint aim = circuit->GetRoutePoint(progressDistance_ + lookAheadForTargetOffset + lookAheadForTargetFactor * speed_);
  const RoutePoint facing = circuit->GetRoutePoint(progressDistance_ + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed_);
  t->SetPositionAndRotation(aim.position, math::LookRotation(facing.direction));
}

void WaypointProgressTracker::Update() { Step(Time::deltaTime()); }

void WaypointProgressTracker::Step(float dt) {
  if (!circuit) return;
  const Vec3 position = transform().position();
  if (dt > 0) {
    // Speed along the route: the car's movement projected on the route's direction where its
    // progress is, so sliding sideways or backing up counts as no progress.
    const Vec3 moved = hasLastPosition_ ? position - lastPosition_ : Vec3(0);
    const float along = std::max(0.0f, glm::dot(moved, progressPoint().direction)) / dt;
    const float k = speedSmoothTime > 0 ? std::min(1.0f, dt / speedSmoothTime) : 1.0f;
    speed_ += (along - speed_) * k;
  }
  lastPosition_ = position;
  hasLastPosition_ = true;

  // Close half the gap whenever the car has passed the progress point. Only the gap along the
  // route counts: a car beside the road line is not further on for being beside it.
  const RoutePoint here = progressPoint();
  const float ahead = glm::dot(position - here.position, here.direction);
  if (ahead > 0) progressDistance_ += ahead * 0.5f;
  if (!circuit->closed) progressDistance_ = std::min(progressDistance_, circuit->Length());
  PlaceTarget();
}

void WaypointProgressTracker::Fields(FieldVisitor& f) {
  f("circuit", circuit);
  f("target", target);
  f("lookAheadForTargetOffset", lookAheadForTargetOffset);
  f("lookAheadForTargetFactor", lookAheadForTargetFactor);
  f("lookAheadForSpeedOffset", lookAheadForSpeedOffset);
  f("lookAheadForSpeedFactor", lookAheadForSpeedFactor);
  f("speedSmoothTime", speedSmoothTime);
}

}  // namespace plat
