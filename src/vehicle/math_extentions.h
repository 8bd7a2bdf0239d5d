#pragma once
// Clamping, wrapping and rounding used across the game.
class MathExtentions {
 public:
  // |x| with the sign bit cleared (also for -0 and NaN).
  static float Abs(float x);
  static int Abs(int x);
  // min when value < min, else max when value > max, else value.
  static float Clamp(float value, float min, float max);
  static int Clamp(int value, int min, int max);
  // 0 when x < 0 or NaN, else min(x, 1).
  static float Clamp(float x);
  // value wrapped into [min, max] by steps of (max - min + 1); min when max < min.
  static int Repeat(int value, int min, int max);
  // value wrapped into [min, max) by steps of (max - min); min when max <= min.
  static float Repeat(float value, float min, float max);
  // Nearest integer, halves to the even neighbour; NaN, infinities and values out of int range
  // give the smallest int.
  static int ToInt(float x);
};
