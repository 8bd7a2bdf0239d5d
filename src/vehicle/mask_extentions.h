#pragma once
// Layer-mask tests shared by the drivetrain and the vehicle sound.
#include <cstdint>

class MaskExtentions {
 public:
  // True when bit (layer mod 32) of mask is set; layers past 31 wrap as the bit shift does.
  static bool LayerInMask(int mask, int layer) {
    uint32_t bit = static_cast<uint32_t>(layer) & 31u;
    return (static_cast<uint32_t>(mask) & (1u << bit)) != 0;
  }
};
