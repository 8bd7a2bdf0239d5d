#pragma once
// The wheel of fortune that presents the car of a new level type.
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/render/material.h"

class M_WheelOfFortune : public plat::Component, public ManagerSlot<M_WheelOfFortune> {
  PLAT_COMPONENT(M_WheelOfFortune)
 public:
  // One material per lamp position, off and lit; the best-distance marker's lamps use them too.
  std::vector<plat::MaterialPtr> LampMaterials;
  std::vector<plat::MaterialPtr> LampActiveMaterials;
  bool IsActive = false;

  void Awake() override { II = this; }
  void Fields(plat::FieldVisitor& f) override;
};
