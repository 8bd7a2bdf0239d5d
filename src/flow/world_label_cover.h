#pragma once
// Put on an interface screen that covers the view (the main menu, the fail screen, the car
// collection, the bonus result): while the screen is shown, labels standing in the world (the
// road's "Go!", the barriers' "Nx", the best-distance sign) are not drawn, so none of them reads
// through the screen's titles and buttons.
#include "platform/core/component.h"

class WorldLabelCover : public plat::Component {
  PLAT_COMPONENT(WorldLabelCover)
 public:
  void OnEnable() override;
  void OnDisable() override;
};
