#pragma once
// Draws the boost gauge's needle. Interface objects do not rotate, so the needle is a row of
// dots along the direction its object's rotation about z gives: each child is put at its own
// distance from the pivot (spacing apart), the first nearest.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class GaugeNeedle : public plat::Component {
  PLAT_COMPONENT(GaugeNeedle)
 public:
  float spacing = 24;
  float firstDistance = 20;

  void LateUpdate() override;
  void Fields(plat::FieldVisitor& f) override;
  // Places the dots for an angle in degrees (0 points straight up, positive turns left).
  void Place(float angleDegrees);
};
