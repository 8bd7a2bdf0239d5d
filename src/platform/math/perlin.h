#pragma once
// Two-dimensional gradient noise, mapped to [0, 1]. Smooth (continuous slope), the same value
// for the same inputs on every run, about 0.47 at whole-number coordinates and periodic every
// 256 units.
namespace plat::math {

float PerlinNoise(float x, float y);

// The value at every lattice point (whole-number x and y).
inline constexpr float kPerlinLatticeValue = 0.4652731f;

}  // namespace plat::math
