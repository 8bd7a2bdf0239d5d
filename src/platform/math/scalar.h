#pragma once
// Scalar helpers with the engine's conventions: angles in degrees, "shortest way" means the
// difference wrapped into [-180, 180], and interpolation factors clamped to [0, 1] unless the
// name says Unclamped.
namespace plat::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// min when value < min, else max when value > max, else value (min wins if min > max).
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
// 0 for negative values and NaN, else min(value, 1).
float Clamp01(float value);

float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current toward target by at most maxDelta, landing exactly on it.
float MoveTowards(float current, float target, float maxDelta);

// t wrapped into [0, length).
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);

// The shortest difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// Between two angles the shorter way round; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// The engine's tolerance test: |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
bool Approximately(float a, float b);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float RoundHalfEven(float value);
// RoundHalfEven as an int; NaN, infinities and values out of int range give the smallest int.
int RoundToInt(float value);
// 1 for values >= 0 (zero included), -1 otherwise.
float Sign(float value);
// Hermite interpolation from -> to with t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// a + b held at the ends of the int range instead of overflowing: a counter at its largest
// value stays there.
int SaturatingAdd(int a, int b);
// A number read from outside (a script, a template) as an int: held at the ends of the range;
// NaN gives `fallback`.
int ClampToInt(double value, int fallback = 0);
// The same for a float: finite values beyond the float range are held at its largest value.
float ClampToFloat(double value, float fallback = 0);

}  // namespace plat::math
