#pragma once
// Plays named animation states on the children of its object. One layer (0): one state at a
// time, started with Play at a normalised time (0 the start, 1 the end; a negative phase starts
// that far before the beginning, which for a looping clip is the same as starting that far from
// its end). Each frame, while enabled, it advances by frame time x speed x the state's speed and
// poses the tracks' targets; a disabled animator holds still and poses nothing.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_controller.h"
#include "platform/core/component.h"

namespace plat {

struct AnimatorStateInfo {
  std::string_view name;
  float normalizedTime = 0;  // not wrapped: 2.25 is a quarter into the third loop
  float length = 0;          // seconds at speed 1
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
  PLAT_COMPONENT(Animator)
 public:
  // Play's default: restart a different state from 0, leave the same state where it is.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  // Resource path of the states file ("anim/Press"); loaded when the animator wakes.
  std::string controller;
  float speed = 1;

  void SetController(AnimControllerPtr states);
  const AnimController* states() const { return states_.get(); }
  bool HasState(std::string_view stateName) const;

  // False (with a warning) for an unknown state or a layer other than 0.
  bool Play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
  const std::string& currentStateName() const;
  bool IsName(std::string_view stateName) const { return current_ && current_->name == stateName; }
  float normalizedTime() const { return normalizedTime_; }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  // Moves time on by dt seconds and poses (Update does this with the frame time).
  void Advance(float dt);
  // Poses the targets at the current time without moving it.
  void Sample();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Fields(FieldVisitor& f) override;

 private:
  void EnsureStates();
  void Enter(const AnimClip* state, float normalizedTime);
  void Bind();

  AnimControllerPtr states_;
  std::string loadedPath_;
  const AnimClip* current_ = nullptr;
  float normalizedTime_ = 0;
  std::vector<Ref<GameObject>> targets_;  // one per track of the current state
};

}  // namespace plat
