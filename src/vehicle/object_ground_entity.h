/*
 * Answers each surface query with the same shared record, which is null when the template gives
 * none.
 */
#pragma once
// A surface with one record everywhere.
#include "vehicle/i_ground_entity.h"

class ObjectGroundEntity : public IGroundEntity {
  PLAT_COMPONENT(ObjectGroundEntity)
 public:
  GroundConfigPtr GroundConfig;

  const GroundConfigPtr& GetGroundConfig(const plat::Vec3&) const override { return GroundConfig; }
  void Fields(plat::FieldVisitor& f) override { f("GroundConfig", GroundConfig); }
};
