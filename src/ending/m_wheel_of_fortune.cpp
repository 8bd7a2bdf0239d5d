#include "ending/m_wheel_of_fortune.h"

PLAT_REGISTER_COMPONENT(M_WheelOfFortune);

void M_WheelOfFortune::Fields(plat::FieldVisitor& f) {
  f("LampMaterials", LampMaterials);
  f("LampActiveMaterials", LampActiveMaterials);
}
