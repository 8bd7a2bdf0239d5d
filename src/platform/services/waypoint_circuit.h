#pragma once
// A route through ordered points: the road line that drivers follow. Points are kept in the
// circuit object's local space and read through its transform, so moving, turning or scaling
// the object moves, turns or scales the whole route. Distances are world units along the route
// from the first point. A closed circuit runs on from the last point back to the first and
// wraps distances; an open one clamps them to [0, Length].
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace plat {

struct RoutePoint {
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit tangent of the route there
};

struct RouteNearest {
  float distance = 0;  // along the route
  Vec3 position{0, 0, 0};
  float offset = 0;    // straight-line distance from the query point
};

class WaypointCircuit : public Component {
  PLAT_COMPONENT(WaypointCircuit)
 public:
  bool closed = false;
  // Catmull-Rom through the points instead of straight segments.
  bool smoothRoute = false;
  // Take the points from the children when set up (in sibling order); otherwise from points.
  bool pointsFromChildren = true;
  // Local-space points (filled from the children by Setup, or given).
  std::vector<Vec3> points;

  void Awake() override;

  // Reads the points from the children when pointsFromChildren is on.
  void Setup();
  // Explicit points: local to this object, or in world space (stored local).
  void SetPoints(std::vector<Vec3> localPoints);
  void SetWorldPoints(const std::vector<Vec3>& worldPoints);
  void SetPointsFromTransforms(const std::vector<Transform*>& waypoints);

  int pointCount() const { return int(points.size()); }
  Vec3 WorldPoint(int index) const;
  float Length() const;
  // Distance along the route of point index.
  float DistanceOfPoint(int index) const;

  RoutePoint GetRoutePoint(float distance) const;
  Vec3 GetRoutePosition(float distance) const;
  // The point of the (straight-segment) route nearest to a world position.
  RouteNearest Nearest(const Vec3& worldPosition) const;
  float NearestDistance(const Vec3& worldPosition) const { return Nearest(worldPosition).distance; }
  // Distance folded onto the route: wrapped when closed, clamped when open.
  float Wrap(float distance) const;

  void Fields(FieldVisitor& f) override;

 private:
  // World points and cumulative distances, rebuilt when the points or the transform change.
  void Refresh() const;
  int SegmentCount() const;
  Vec3 CachedPoint(int index) const;  // wraps when closed, clamps when open
  // As Wrap and GetRoutePosition, on caches the caller has just refreshed.
  float WrapCached(float distance) const;
  Vec3 PositionCached(float distance) const;

  mutable std::vector<Vec3> world_;
  mutable std::vector<float> cumulative_;  // cumulative_[i]: distance of point i; last: Length
  mutable Mat4 cachedMatrix_{0.0f};
  mutable std::vector<Vec3> cachedPoints_;
  mutable bool cachedClosed_ = false;
};

}  // namespace plat
