#include "flow/pieces/level.h"

#include "flow/pieces/level_registry.h"
#include "flow/pieces/way_point.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/services/waypoint_circuit.h"

PLAT_REGISTER_COMPONENT(Road);
PLAT_REGISTER_COMPONENT(Level);

using plat::GameObject;
using plat::Vec3;

// ---- Road ----

void Road::Fields(plat::FieldVisitor& f) {
  f("Connector", Connector);
  f("FakeConnector", FakeConnector);
  f("isObstacleRoad", isObstacleRoad);
  f("isTurn", isTurn);
}

void Road::Awake() {
  if (!Connector) Connector = plat::Ref<GameObject>(gameObject()->FindChild(kConnectorName));
  if (!FakeConnector) FakeConnector = plat::Ref<GameObject>(gameObject()->FindChild(kFakeConnectorName));
  if (!Connector) plat::Log::Warning(name(), "Road piece without a connector");
}

GameObject* Road::PlacementPoint() const {
  if (GameObject* fake = FakeConnector.get()) return fake;
  return Connector.get();
}

Vec3 Road::PlacementPosition(float height) const {
  const Vec3 origin = transform().position();
  GameObject* point = PlacementPoint();
  const Vec3 end = point ? point->transform().position() : origin;
  return Vec3((origin.x + end.x) * 0.5f, height, (origin.z + end.z) * 0.5f);
}

// ---- Level ----

void Level::Fields(plat::FieldVisitor& f) {
  f("IsLevelComplete", IsLevelComplete);
  f("IsLevelFail", IsLevelFail);
  f("WaypointCircuit", WaypointCircuit);
  f("Roads", Roads);
  f("EndRoad", EndRoad);
}

void Level::Awake() {
  // Only one level exists at a time: the newest one is the one being played.
  LevelRegistry::I().CurrentLevel = plat::Ref<Level>(this);
  // Early, so a tracker that starts in the same frame already sees a route; the first frame and
  // AddEndRoad set it up again with whatever was added since.
  SetUpCircuit();
}

void Level::Start() { SetUpCircuit(); }

void Level::OnDestroy() {
  LevelRegistry& registry = LevelRegistry::I();
  if (registry.CurrentLevel.get() == this) registry.CurrentLevel.reset();
}

GameObject* Level::CircuitObject() const {
  if (GameObject* circuit = WaypointCircuit.get()) return circuit;
  return gameObject();
}

plat::WaypointCircuit* Level::Circuit() const {
  GameObject* circuit = WaypointCircuit.get();
  return circuit ? circuit->GetComponent<plat::WaypointCircuit>() : nullptr;
}

void Level::SetUpCircuit() {
  plat::WaypointCircuit* circuit = Circuit();
  if (!circuit) {
    plat::Log::Warning(name(), "Level without a waypoint circuit: drivers have no route");
    return;
  }
  std::vector<plat::Transform*> waypoints;
  CollectWaypoints(waypoints);
  if (waypoints.size() < 2) {
    plat::Log::Warning(name(), "Level waypoint circuit has fewer than two waypoints");
    return;
  }
  circuit->pointsFromChildren = false;
  circuit->SetPointsFromTransforms(waypoints);
}

namespace {
// Switched on along the whole path up to root. Read from the active flags themselves, because
// while a new level is being woken its objects do not count as active in the hierarchy yet.
bool SwitchedOnUnder(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (!o->activeSelf()) return false;
    if (o == root) return true;
  }
  return true;
}
}  // namespace

void Level::CollectWaypoints(std::vector<plat::Transform*>& out) const {
  out.clear();
  GameObject* root = CircuitObject();
  std::vector<WayPoint*> markers;
  root->GetComponentsInChildren<WayPoint>(markers, true);
  out.reserve(markers.size());
  for (WayPoint* marker : markers) {
    if (SwitchedOnUnder(marker->gameObject(), root)) out.push_back(&marker->transform());
  }
}

int Level::RoadCount() const { return int(Roads.size()); }

Road* Level::RoadAtClamped(int index) const {
  if (Roads.empty()) return nullptr;
  if (index < 0) index = 0;
  if (index >= int(Roads.size())) index = int(Roads.size()) - 1;
  return Roads[size_t(index)].get();
}

int Level::RoadIndexOf(const GameObject* obj) const {
  for (const GameObject* o = obj; o; o = o->parent()) {
    Road* road = o->GetComponent<Road>();
    if (!road) continue;
    if (EndRoad.get() == road) return -2;
    for (size_t i = 0; i < Roads.size(); ++i) {
      if (Roads[i].get() == road) return int(i);
    }
    return -1;
  }
  return -1;
}

Road* Level::AddEndRoad() {
  plat::TemplatePtr endRoad = plat::Resources::Load(kDefaultEndRoadPath);
  if (!endRoad) return nullptr;  // the loader has logged the path
  return AddEndRoad(*endRoad);
}

Road* Level::AddEndRoad(const plat::Template& endRoadTemplate) {
  const size_t count = Roads.size();
  if (count < 2) {
    plat::Log::Error(name(), "A level needs at least two road pieces to place its end road");
    return nullptr;
  }
  Road* anchor = Roads[count - 2].get();
  GameObject* connector = anchor ? anchor->Connector.get() : nullptr;
  if (!connector) {
    plat::Log::Error(name(), "The second-to-last road piece has no connector for the end road");
    return nullptr;
  }
  GameObject* parent = CircuitObject();
  GameObject* object = plat::Resources::Instantiate(endRoadTemplate, parent);
  if (!object) return nullptr;
  Road* road = object->GetComponent<Road>();
  if (!road) {
    plat::Log::Error(name(), "End road template \"" + endRoadTemplate.path + "\" has no Road");
    object->scene()->Destroy(object);
    return nullptr;
  }
  // Take the last piece's place in the hierarchy so the circuit meets the end road's waypoints
  // where the last piece stood.
  if (Road* last = Roads[count - 1].get(); last && last->gameObject()->parent() == parent) {
    object->scene()->SetSiblingIndex(object, last->transform().GetSiblingIndex());
  }
  object->transform().SetPositionAndRotation(connector->transform().position(), connector->transform().rotation());
  EndRoad = plat::Ref<Road>(road);
  SetUpCircuit();
  return road;
}
