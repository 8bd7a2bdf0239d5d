#include "platform/math/perlin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace plat::math {
namespace {

// A fixed shuffle of 0..255, built once from a small deterministic generator so the noise field
// never changes between runs or builds.
constexpr std::array<uint8_t, 512> BuildPermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint32_t state = 0x2545F491u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
    uint8_t tmp = p[i];
    p[i] = p[j];
    p[j] = tmp;
  }
  std::array<uint8_t, 512> doubled{};
  for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
  return doubled;
}

constexpr std::array<uint8_t, 512> kPerm = BuildPermutation();

// Quintic fade: zero first and second derivative at the lattice, so the field is smooth there.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Dot product of the offset with one of eight lattice gradients (axes and diagonals).
float Gradient(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// Raw noise in about [-1, 1] (the diagonal gradients reach 1 only in theory), 0 on the lattice.
float RawNoise(float x, float y) {
  float fx = std::floor(x), fy = std::floor(y);
  int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
  int yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
  float dx = x - fx, dy = y - fy;
  float u = Fade(dx), v = Fade(dy);
  int a = kPerm[xi] + yi, b = kPerm[xi + 1] + yi;
  float bottom = Mix(Gradient(kPerm[a], dx, dy), Gradient(kPerm[b], dx - 1.0f, dy), u);
  float top = Mix(Gradient(kPerm[a + 1], dx, dy - 1.0f), Gradient(kPerm[b + 1], dx - 1.0f, dy - 1.0f), u);
  return Mix(bottom, top, v);
}

// Maps raw noise so that the lattice sits at kPerlinLatticeValue and the extremes reached in
// practice stay inside [0, 1].
constexpr float kSpread = 0.5f;

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return kPerlinLatticeValue;
  return std::clamp(kPerlinLatticeValue + RawNoise(x, y) * kSpread, 0.0f, 1.0f);
}

}  // namespace plat::math
