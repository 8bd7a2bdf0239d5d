#pragma once
// The three clocks the game reads: scaled frame time, unscaled frame time and the physics step.
// The frame loop (Engine) advances them; code reads them through these static accessors.
#include <cstdint>

namespace plat {

struct TimeState {
  double time = 0;            // scaled seconds since start
  double unscaledTime = 0;    // real (or fixed, headless) seconds since start
  double fixedTime = 0;       // scaled time of the physics steps run so far
  float deltaTime = 0;        // scaled time of this frame (the step length inside a physics step)
  float unscaledDeltaTime = 0;
  float frameDeltaTime = 0;   // scaled frame time, also inside a physics step
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  double frameStartedAt = 0;  // steady wall clock, seconds, when this frame began (Engine::Frame)
};

class Time {
 public:
  static TimeState& State();
  static void Reset();

  static float time() { return float(State().time); }
  static double timeAsDouble() { return State().time; }
  static float unscaledTime() { return float(State().unscaledTime); }
  static double unscaledTimeAsDouble() { return State().unscaledTime; }
  static float fixedTime() { return float(State().fixedTime); }
  // Inside a physics step this is the step length, as the game's physics code expects.
  static float deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
  static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
  static float fixedDeltaTime() { return State().fixedDeltaTime; }
  static float timeScale() { return State().timeScale; }
  static uint64_t frameCount() { return State().frameCount; }
  // Wall-clock milliseconds since this frame began: how much of it is spent already.
  static double frameElapsedMs();
  static double SteadySeconds();
  // Processor time used so far, in milliseconds: by the calling thread (what its work cost,
  // without the time it waited), and by the whole process (every thread).
  static double ThreadCpuMs();
  static double ProcessCpuMs();
  static float maximumDeltaTime() { return State().maximumDeltaTime; }
  static int targetFrameRate() { return State().targetFrameRate; }

  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float step);
  static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
  static void SetMaximumDeltaTime(float t) { State().maximumDeltaTime = t; }
  static void SetVSyncCount(int n) { State().vSyncCount = n; }
};

}  // namespace plat
