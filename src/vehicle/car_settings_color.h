#pragma once
// Tints a car: on the first frame the main colour of every listed material becomes Color. The
// shared materials themselves change, so every object drawn with them shows the tint.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/render/material.h"

class CarColor : public plat::Component {
  PLAT_COMPONENT(CarColor)
 public:
  plat::Color Color = plat::Color::White();
  // Authored alternatives; nothing reads them.
  std::vector<plat::Color> Colors;
  std::vector<plat::MaterialPtr> Materials;

  void Start() override;
  void Fields(plat::FieldVisitor& f) override;
};
