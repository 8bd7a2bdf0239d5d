#pragma once
// A launcher that keeps rolling logs down the road at the car, and the logs it fires.
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Rigidbody;
}

class roll_trap : public plat::Component {
  PLAT_COMPONENT(roll_trap)
 public:
  // Resource path of the log template (a Roll with its body).
  std::string RollTemplate;
  float LaunchFrequency = 2;
  float Force = 7;

  int Launched() const { return launched_; }
  // Fires one log now (the sequence does this every LaunchFrequency seconds).
  plat::GameObject* Launch();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine AddRollIE();
  plat::CoroutineHandle routine_{};
  bool warned_ = false;
  int launched_ = 0;
};

class Roll : public plat::Component {
  PLAT_COMPONENT(Roll)
 public:
  plat::Ref<plat::Rigidbody> Body;
  static constexpr float kFloor = -10;

  void Start() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine DestroyIE();
  plat::CoroutineHandle routine_{};
};
