#pragma once
// The scene-wide surface lookup: the default surface record, and per collider object the
// IGroundEntity that says which record applies there (cached, absent entities included).
// One instance per scene (see Singleton).
#include <unordered_map>

#include "vehicle/i_ground_entity.h"
#include "vehicle/singleton.h"

class GroundDetection : public Singleton<GroundDetection> {
  PLAT_COMPONENT(GroundDetection)
 public:
  GroundConfigPtr DefaultGroundConfig;
  // Scene object -> its entity (null when it has none). The entry keeps a reference to its
  // object so that a new object at a destroyed one's address is not taken for it.
  struct GroundEntry {
    plat::Ref<plat::GameObject> Object;
    plat::Ref<IGroundEntity> Entity;
  };
  std::unordered_map<const plat::GameObject*, GroundEntry> GroundsDictionary;

  // The default record; creates the detection object from its template (balance settings,
  // DefaultGroundDetection) when the scene has none.
  static const GroundConfigPtr& GetDefaultGroundConfig();
  // The entity of that object, cached; null without an instance (logged) or without an entity.
  static IGroundEntity* GetGroundEntity(const plat::GameObject* go);

  void Fields(plat::FieldVisitor& f) override;

 private:
  static constexpr size_t kFirstSweep = 256;
  void ForgetDestroyed();
  size_t sweepAt_ = kFirstSweep;
};
