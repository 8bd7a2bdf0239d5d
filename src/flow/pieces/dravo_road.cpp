/*
 * Places its object at a random whole-number point once, at start.
 */
#include "flow/pieces/dravo_road.h"

#include "platform/core/random.h"

PLAT_REGISTER_COMPONENT(DravoRoad);

namespace {
float WholeInRange() { return float(plat::Random::Range(-10, 10)); }  // upper bound exclusive
}  // namespace

void DravoRoad::Start() {
  // Separate statements fix the draw order as x, y, z; C++ leaves the evaluation order of function
  // arguments open.
  const float x = WholeInRange();
  const float y = WholeInRange();
  const float z = WholeInRange();
  transform().SetPosition(plat::Vec3(x, y, z));
}
