#pragma once
// When the run on the ramp is over: the car's distance to the end of the road, in steps of five
// units, must keep shrinking. It is over 3 s after the last progress once the car is (almost)
// standing, 6 s after it however slowly the car creeps, and 10 s after the watch began in any
// case.
struct NitroRunWatch {
  static constexpr int kNoDistance = 999999999;
  int minDistance = kNoDistance;
  float timeCounter = 0;
  float elapsed = 0;

  // One frame: the car's distance to the end-road target, its speed and the frame time. True
  // when the run is over.
  bool Step(float distanceToTarget, float speed, float dt) {
    elapsed += dt;
    const int d = int(distanceToTarget * 0.2f);
    if (d < minDistance) {
      minDistance = d;
      timeCounter = 0;
    } else {
      timeCounter += dt;
    }
    return (timeCounter >= 3 && speed < 1) || timeCounter >= 6 || elapsed > 10;
  }
};
