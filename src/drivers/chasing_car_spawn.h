#pragma once
// Where a level sends a car after the player's: on the level's first frame the chasing car's
// template is placed here, a child of the level, when a car is in play to be chased. (A car nested in the level's own template could
// not reach its parts: references in a template are paths from its root.)
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"

class ChasingCarSpawn : public plat::Component {
  PLAT_COMPONENT(ChasingCarSpawn)
 public:
  // Resource path of the chasing car's template.
  std::string Template;
  plat::Ref<plat::GameObject> SpawnedCar;

  void Start() override;
  void Fields(plat::FieldVisitor& f) override;
};
