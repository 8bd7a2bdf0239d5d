#pragma once
// Clips the drawing and the presses of everything below this object to its rectangle (the
// window of a scroll view).
#include "platform/core/component.h"

namespace plat {

class RectMask : public Component {
  PLAT_COMPONENT(RectMask)
};

}  // namespace plat
