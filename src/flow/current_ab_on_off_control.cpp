/*
 * Compares variants at each enable; without an M_AB the object stays shown.
 */
#include "flow/current_ab_on_off_control.h"

#include "flow/m_ab.h"

PLAT_REGISTER_COMPONENT(CurrentABOnOffControl);

void CurrentABOnOffControl::OnEnable() {
  M_AB* ab = M_AB::I();
  if (ab && ab->CurrentAB == SelectedAB) gameObject()->SetActive(false);
}
