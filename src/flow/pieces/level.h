#pragma once
// The root of a level template and its road pieces.
//
// A level is a chain of road pieces: each piece has a "Connector" child where the next piece
// attaches (position and rotation). The level's root keeps the pieces in driving order in Roads,
// owns the waypoint circuit the drivers follow, and receives the end road (the long roll-out
// piece after the finish box) when the level is built.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/resources/template.h"

namespace plat {
class WaypointCircuit;
}
class EndrRoadRampBegin;

// One road piece; data only.
class Road : public plat::Component {
  PLAT_COMPONENT(Road)
 public:
  // Where the next piece attaches.
  plat::Ref<plat::GameObject> Connector;
  // Optional: a car placed on this piece goes between the piece's origin and this point.
  plat::Ref<plat::GameObject> FakeConnector;
  // The piece carries an obstacle (continue offers and continue placement read this).
  bool isObstacleRoad = false;
  // The piece is a turn; a continued car is never placed on one.
  bool isTurn = false;

  static constexpr const char* kConnectorName = "Connector";
  static constexpr const char* kFakeConnectorName = "FakeConnector";

  // Pieces nested in a level template cannot name their own children by path (paths start at
  // the level's root), so a piece without explicit points takes its children of those names.
  void Awake() override;

  // The fake connector when there is one, else the connector; null when neither is set.
  plat::GameObject* PlacementPoint() const;
  // Where a car continued on this piece stands: midway, in x and z, between the piece's origin
  // and its placement point, at the given height.
  plat::Vec3 PlacementPosition(float height) const;

  void Fields(plat::FieldVisitor& f) override;
};

// The root of a level template.
class Level : public plat::Component {
  PLAT_COMPONENT(Level)
 public:
  // Set once by the game flow when the level is won or lost; each blocks the other.
  bool IsLevelComplete = false;
  bool IsLevelFail = false;
  // The object carrying the road's waypoint circuit (its ordered children are the waypoints).
  plat::Ref<plat::GameObject> WaypointCircuit;
  // The road pieces in driving order.
  std::vector<plat::Ref<Road>> Roads;
  // The roll-out piece after the finish, added by AddEndRoad.
  plat::Ref<Road> EndRoad;
  // The marker at the start of the end road's ramp; filled in by that marker.
  plat::Ref<::EndrRoadRampBegin> EndrRoadRampBegin;

  // Resource path of the end-road template used when none is given.
  static constexpr const char* kDefaultEndRoadPath = "pieces/EndRoad_00";

  // The circuit component on WaypointCircuit (null when the level has none).
  plat::WaypointCircuit* Circuit() const;
  // The object the road pieces and the end road hang under: the circuit's, else the root.
  plat::GameObject* CircuitObject() const;
  // The WayPoint markers under the circuit's object, in hierarchy order (the driving order).
  void CollectWaypoints(std::vector<plat::Transform*>& out) const;
  // Gives the circuit the current waypoints (after the end road was added and the level placed).
  void SetUpCircuit();

  // Instantiates the end road under the waypoint circuit's object (the level's root when there
  // is none), puts it at the sibling position of the last piece of Roads and at the world pose
  // of the Connector of the second-to-last piece. Returns the new piece (null, logged, when the
  // level has fewer than two pieces or the template has no Road).
  Road* AddEndRoad(const plat::Template& endRoadTemplate);
  // The same with the default end-road template.
  Road* AddEndRoad();

  // Number of pieces in Roads that are still alive.
  int RoadCount() const;
  // Road i clamped into the list (null for an empty list).
  Road* RoadAtClamped(int index) const;
  // Index of the piece whose object is or contains obj, -1 when none; -2 for the end road.
  int RoadIndexOf(const plat::GameObject* obj) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;
};
