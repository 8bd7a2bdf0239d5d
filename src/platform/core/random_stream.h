#pragma once
// A random stream of its own for draws that only decorate (which praise word, how a label
// tilts), so that showing them never shifts the draws of the simulation from the one source.
// It is seeded from the one source's seed and a salt, so a run with the same seed still repeats
// exactly.
#include <cstdint>

namespace plat {

class RandomStream {
 public:
  RandomStream() { Seed(0); }
  explicit RandomStream(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed) { state_ = seed ^ 0x6A09E667F3BCC909ull; }

  uint32_t NextUInt() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
  }
  // [min, max) for integers, [min, max] for floats, like the one source.
  int Range(int min, int max) { return max <= min ? min : min + int(NextUInt() % uint32_t(max - min)); }
  float Range(float min, float max) { return min + (max - min) * (float(NextUInt() >> 8) / float(0xFFFFFF)); }

 private:
  uint64_t state_ = 0;
};

}  // namespace plat
