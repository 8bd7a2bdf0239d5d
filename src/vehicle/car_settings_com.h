#pragma once
// Moves a body's centre of mass to a point authored in the body's own frame, on the first frame.
// An object without a physics body logs an error and loses the component.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class SetCOMRB : public plat::Component {
  PLAT_COMPONENT(SetCOMRB)
 public:
  plat::Vec3 ComPos{0, 0, 0};

  void Start() override;
  void Fields(plat::FieldVisitor& f) override { f("ComPos", ComPos); }
};
