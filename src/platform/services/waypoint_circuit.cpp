/*
 * Maps a distance along a chain of waypoints to a world position and direction, and a world
 * position back to the nearest distance. Points are held in local space, and Refresh derives world
 * points and running lengths from them. Public queries call Refresh first, then use the helpers
 * that read those caches directly. Distances are measured along the straight segments, even when
 * the route is smoothed.
 */
#include "platform/services/waypoint_circuit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace plat {
namespace {
// Direction is taken over this much route ahead of the point (behind it at an open end).
constexpr float kDirectionProbe = 0.1f;

// Gives p1 at t = 0 and p2 at t = 1, so the curve passes through the waypoints; p0 and p3 only
// shape the bend between them.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

PLAT_REGISTER_COMPONENT(WaypointCircuit);

// A circuit made with its waypoints already in place is ready at once; one whose children come
// later is set up by its owner (the level does so on its first frame).
void WaypointCircuit::Awake() {
  if (points.empty() && pointsFromChildren && gameObject()->children().size() >= 2) Setup();
}

void WaypointCircuit::Setup() {
  if (!pointsFromChildren) {
    Refresh();
    return;
  }
  std::vector<Transform*> children;
  for (GameObject* child : gameObject()->children()) children.push_back(&child->transform());
  SetPointsFromTransforms(children);
}

void WaypointCircuit::SetPoints(std::vector<Vec3> localPoints) {
  points = std::move(localPoints);
  if (points.size() < 2) Log::Warning(name(), "waypoint circuit with fewer than two points");
  Refresh();
}

void WaypointCircuit::SetWorldPoints(const std::vector<Vec3>& worldPoints) {
  std::vector<Vec3> local;
  local.reserve(worldPoints.size());
  // Stored in local space so that the route follows the object when it moves; Refresh applies the
  // matrix again.
  for (const Vec3& p : worldPoints) local.push_back(transform().InverseTransformPoint(p));
  SetPoints(std::move(local));
}

void WaypointCircuit::SetPointsFromTransforms(const std::vector<Transform*>& waypoints) {
  std::vector<Vec3> world;
  for (Transform* t : waypoints) {
    // Null entries are skipped, so later waypoints move down one index.
    if (t) world.push_back(t->position());
  }
  SetWorldPoints(world);
}

// Rebuilds the caches only when the matrix, points or closed flag differ from the last build.
// cumulative_[i] is the distance from the start to point i, and a closed route has one extra entry
// for the way back: a square with sides of 10 gives 0, 10, 20, 30, 40, or 0, 10, 20, 30 when open.
// It holds at least one entry afterwards, so back() is valid even without points.
void WaypointCircuit::Refresh() const {
  const Mat4 m = transform().localToWorldMatrix();
  if (m == cachedMatrix_ && points == cachedPoints_ && closed == cachedClosed_ && !cumulative_.empty()) return;
  cachedMatrix_ = m;
  cachedPoints_ = points;
  cachedClosed_ = closed;
  world_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) world_[i] = Vec3(m * Vec4(points[i], 1.0f));
  cumulative_.assign(1, 0.0f);
  const int segments = SegmentCount();
  for (int i = 0; i < segments; ++i) {
    const Vec3& a = world_[size_t(i)];
    // The modulo joins the last point to point 0 on a closed route.
    const Vec3& b = world_[size_t(i + 1) % world_.size()];
    cumulative_.push_back(cumulative_.back() + glm::length(b - a));
  }
}

int WaypointCircuit::SegmentCount() const {
  const int n = int(points.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

Vec3 WaypointCircuit::CachedPoint(int index) const {
  const int n = int(world_.size());
  // C++ keeps the sign of the dividend in %, hence the second step: with 4 points, index -1 gives
  // -1, then 3. The list must not be empty.
  if (closed) return world_[size_t(((index % n) + n) % n)];
  return world_[size_t(std::clamp(index, 0, n - 1))];
}

Vec3 WaypointCircuit::WorldPoint(int index) const {
  Refresh();
  if (world_.empty()) return transform().position();
  return CachedPoint(index);
}

float WaypointCircuit::Length() const {
  Refresh();
  return cumulative_.back();
}

float WaypointCircuit::DistanceOfPoint(int index) const {
  Refresh();
  if (cumulative_.size() < 2) return 0.0f;
  // On a closed route the index equal to the point count gives the full length.
  return cumulative_[size_t(std::clamp(index, 0, int(cumulative_.size()) - 1))];
}

float WaypointCircuit::Wrap(float distance) const {
  Refresh();
  return WrapCached(distance);
}

// Needs fresh caches. With a length of 40, a closed route turns 45 into 5 and -5 into 35, while an
// open one clamps them to 40 and 0.
float WaypointCircuit::WrapCached(float distance) const {
  const float length = cumulative_.back();
  if (!std::isfinite(distance) || length <= 0) return 0.0f;
  if (!closed) return std::clamp(distance, 0.0f, length);
  float d = std::fmod(distance, length);
  if (d < 0) d += length;
  // Adding the length to a tiny negative remainder can round to the length itself, which is the
  // start again.
  return d >= length ? 0.0f : d;
}

Vec3 WaypointCircuit::GetRoutePosition(float distance) const {
  Refresh();
  return PositionCached(distance);
}

// The route queries below refresh the caches once and then read them directly: a route point
// takes several position look-ups, and every refresh compares the whole point list.
Vec3 WaypointCircuit::PositionCached(float distance) const {
  if (world_.empty()) return transform().position();
  if (SegmentCount() == 0) return world_[0];
  const float d = WrapCached(distance);
  // The segment [i, i + 1] that holds d.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  // With lengths 0, 10, 20, 30, 40 and d = 25, the first larger entry is 30 at index 3, so i = 2
  // and t = 0.5. At the very end of an open route no entry is larger, and the clamp keeps the last
  // segment.
  int i = std::clamp(int(it - cumulative_.begin()) - 1, 0, SegmentCount() - 1);
  const float span = cumulative_[size_t(i) + 1] - cumulative_[size_t(i)];
  const float t = span > 0 ? (d - cumulative_[size_t(i)]) / span : 0.0f;
  const Vec3 p1 = CachedPoint(i), p2 = CachedPoint(i + 1);
  if (!smoothRoute) return p1 + (p2 - p1) * t;
  // At an open end the missing neighbour mirrors the inner one, so the curve ends straight.
  const Vec3 p0 = (!closed && i == 0) ? p1 + (p1 - p2) : CachedPoint(i - 1);
  const Vec3 p3 = (!closed && i + 1 == SegmentCount()) ? p2 + (p2 - p1) : CachedPoint(i + 2);
  return CatmullRom(p0, p1, p2, p3, t);
}

RoutePoint WaypointCircuit::GetRoutePoint(float distance) const {
  Refresh();
  RoutePoint rp;
  rp.position = PositionCached(distance);
  const float length = cumulative_.back();
  // Without any length there is no direction to measure, so the default one stays.
  if (length <= 0) return rp;
  Vec3 delta;
  const float d = WrapCached(distance);
  // On an open route of length 30, d = 29.95 would probe past the end and be clamped, shortening
  // the step, so the point 0.1 behind is used. A closed route wraps instead.
  if (!closed && d + kDirectionProbe > length) {
    delta = rp.position - PositionCached(d - kDirectionProbe);
  } else {
    delta = PositionCached(d + kDirectionProbe) - rp.position;
  }
  const float len = glm::length(delta);
  if (len > 1e-6f) rp.direction = delta / len;
  return rp;
}

// Searches the straight segments even when smoothRoute is set, so the returned position can lie
// off the curve.
RouteNearest WaypointCircuit::Nearest(const Vec3& worldPosition) const {
  Refresh();
  RouteNearest best;
  if (world_.empty()) {
    best.position = transform().position();
    best.offset = glm::length(worldPosition - best.position);
    return best;
  }
  best.position = world_[0];
  best.offset = glm::length(worldPosition - world_[0]);
  for (int i = 0; i < SegmentCount(); ++i) {
    const Vec3 a = CachedPoint(i), b = CachedPoint(i + 1);
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Projects onto the segment and clamps to its ends. From (0,0,0) to (10,0,0), the position
    // (4,3,0) gives 40 / 100 = 0.4 and an offset of 3. Coinciding points would divide by zero, so
    // they use t = 0.
    const float t = len2 > 0 ? std::clamp(glm::dot(worldPosition - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 p = a + ab * t;
    const float offset = glm::length(worldPosition - p);
    // The strict comparison keeps the earlier segment on a tie, such as at a shared waypoint.
    if (offset < best.offset) {
      best.offset = offset;
      best.position = p;
      best.distance = cumulative_[size_t(i)] + std::sqrt(len2) * t;
    }
  }
  return best;
}

// Only the inputs are visited, not the caches; Refresh notices changed values at the next query.
void WaypointCircuit::Fields(FieldVisitor& f) {
  f("closed", closed);
  f("smoothRoute", smoothRoute);
  f("pointsFromChildren", pointsFromChildren);
  f("points", points);
}

}  // namespace plat
