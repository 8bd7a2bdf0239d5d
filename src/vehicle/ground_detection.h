#pragma once
// The scene-wide surface lookup: the default surface record, and per collider object the
// IGroundEntity that says which record applies there (cached, absent entities included).
// One instance per scene: a second one removes itself at creation.
#include <unordered_map>

#include "platform/core/component.h"
#include "vehicle/i_ground_entity.h"

class GroundDetection : public plat::Component {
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

  // The registered instance, or null. Never creates one.
  static GroundDetection* Instance() { return _Instance.get(); }
  // The default record; creates the detection object from its template when the scene has none.
  static const GroundConfigPtr& GetDefaultGroundConfig();
  // The entity of that object, cached; null without an instance (logged) or without an entity.
  static IGroundEntity* GetGroundEntity(const plat::GameObject* go);

  // Keep the object when another scene is loaded.
  bool dontDestroyOnLoad = false;

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  static inline plat::Ref<GroundDetection> _Instance;
};
