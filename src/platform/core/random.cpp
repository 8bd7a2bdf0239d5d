/*
 * Holds one static generator state, from which every draw here is made through NextUInt. The same
 * seed followed by the same calls gives the same values, so an added or removed draw shifts all
 * that come after it.
 */
#include "platform/core/random.h"

#include <cmath>

#include "platform/math/rotation.h"

namespace plat {
namespace {
struct State {
  uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};
  uint64_t seed = 0;
};
State& S() {
  static State state;
  return state;
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  State& st = S();
  st.seed = seed;
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  st.s[0] = uint32_t(a);
  st.s[1] = uint32_t(a >> 32);
  st.s[2] = uint32_t(b);
  st.s[3] = uint32_t(b >> 32);
  // An all-zero state would stay zero for ever, as shifts and xors of zero give zero.
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

uint64_t Random::seed() { return S().seed; }

uint32_t Random::NextUInt() {
  uint32_t* s = S().s;
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

// The top 24 bits fit a float exactly, and the largest, 0xFFFFFF, gives exactly 1.
float Random::value() { return float(NextUInt() >> 8) / float(0xFFFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  // An empty or reversed range returns min without using up a draw. Otherwise Range(3, 7) has a
  // span of 4, and a draw of 10 gives 3 + 2 = 5.
  if (max <= min) return min;
  uint32_t span = uint32_t(max - min);
  return min + int(NextUInt() % span);
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the cube's corners are drawn again, so the number of draws varies.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    float l = glm::length(p);
    // Too near the centre, the division would be inexact or by zero.
    if (l > 1e-4f) return p / l;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quat Random::rotation() { return math::FromEuler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f)); }

}  // namespace plat
