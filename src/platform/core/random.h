#pragma once
// The one seedable random source. Every draw in the game goes through it, so a headless run with
// the same seed repeats exactly. The generator is our own (xoshiro128**), identical everywhere.
#include <cstdint>

#include "platform/math/types.h"

namespace plat {

class Random {
 public:
  static void InitState(uint64_t seed);
  // [0, 1]
  static float value();
  // [min, max] for floats; [min, max) for integers, as engines usually define it.
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
  static Vec2 insideUnitCircle();
  static Quat rotation();
  static uint32_t NextUInt();
  static uint64_t seed();
};

}  // namespace plat
