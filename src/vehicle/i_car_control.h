#pragma once
// The four demands a driver gives a car. Drivers are components that also implement this
// interface; the car reads them once per physics step.
class ICarControl {
 public:
  virtual ~ICarControl() = default;
  // Throttle, -1..1 (negative values ask the engine to hold the car back).
  virtual float Acceleration() const = 0;
  // Brake and, in an automatic gearbox, reverse, 0..1.
  virtual float BrakeReverse() const = 0;
  // Steering, -1 (left) .. +1 (right).
  virtual float Horizontal() const = 0;
  virtual bool HandBrake() const = 0;
};
