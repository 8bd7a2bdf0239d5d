#pragma once
// Put on a world object that stands in the view like a label (the pile of picked-up coins at
// the top of the screen): while an interface screen covers the view (see WorldLabelCover), it
// and everything under it are not drawn, so it does not sit on the screen's title. Things
// added under it later (coins flying in) are hidden too.
#include <vector>

#include "platform/core/component.h"

namespace plat {
class Renderer;
}

class HideUnderCover : public plat::Component {
  PLAT_COMPONENT(HideUnderCover)
 public:
  void LateUpdate() override;
  bool hidden() const { return hidden_; }

 private:
  std::vector<plat::Renderer*> renderers_;  // reused each frame
  bool hidden_ = false;
};
