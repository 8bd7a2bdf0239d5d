/*
 * Holds one current state and its normalised time, and turns them into poses each frame.
 * EnsureStates resolves the controller name to a shared set of states, Enter switches state, and
 * Bind looks up one target per track so that Sample can pair tracks and targets by index. Update
 * runs these steps as load, advance, pose. current_ points into the set owned by states_, so the
 * two must be replaced together.
 */
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace plat {

PLAT_REGISTER_COMPONENT(Animator);

void Animator::Awake() { EnsureStates(); }

// SetController enters the default state only on an active, enabled animator, so one filled while
// disabled gets it here. A state that is already current keeps its time.
void Animator::OnEnable() {
  EnsureStates();
  if (!current_ && states_ && !states_->defaultState.empty()) Enter(states_->Find(states_->defaultState), 0);
}

// The states file named by controller, loaded once per name (also after a failed load).
void Animator::EnsureStates() {
  if (controller.empty() || controller == loadedPath_) return;
  // Recorded before loading, because Update comes here each frame and would otherwise retry a
  // missing file every time.
  loadedPath_ = controller;
  SetController(AnimController::Load(controller));
}

void Animator::SetController(AnimControllerPtr states) {
  states_ = std::move(states);
  // The old state may have been freed with its set just above. Null also makes the next Enter bind
  // afresh.
  current_ = nullptr;
  targets_.clear();
  if (states_ && !states_->defaultState.empty() && isActiveAndEnabled()) {
    Enter(states_->Find(states_->defaultState), 0);
  }
}

bool Animator::HasState(std::string_view stateName) const { return states_ && states_->Find(stateName); }

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (layer != 0 && layer != -1) {
    Log::Warning(name(), "Animator has only layer 0, not layer " + std::to_string(layer));
    return false;
  }
  EnsureStates();
  const AnimClip* state = states_ ? states_->Find(stateName) : nullptr;
  if (!state) {
    Log::Warning(name(), "Animator has no state '" + std::string(stateName) + "'");
    return false;
  }
  // kKeepTime is minus infinity, so it must be tested before the isfinite check below would turn
  // it into 0.
  if (normalizedTime == kKeepTime) {
    if (state == current_) return true;
    normalizedTime = 0;
  }
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  Enter(state, normalizedTime);
  return true;
}

// Restarting the same state keeps the bound targets. A null state leaves the animator with none.
void Animator::Enter(const AnimClip* state, float normalizedTime) {
  const bool changed = state != current_;
  current_ = state;
  normalizedTime_ = normalizedTime;
  if (changed) Bind();
}

void Animator::Bind() {
  targets_.clear();
  if (!current_) return;
  for (const AnimTrack& track : current_->tracks) {
    GameObject* target = track.path.empty() ? gameObject() : gameObject()->FindChild(track.path);
    if (!target) Log::Warning(name(), "Animator state '" + current_->name + "' finds no child '" + track.path + "'");
    // A missing child is stored as null too, so that targets_[i] still belongs to tracks[i].
    targets_.emplace_back(target);
  }
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return current_ ? current_->name : none;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!current_ || layer != 0) return info;
  info.name = current_->name;
  info.normalizedTime = normalizedTime_;
  info.length = current_->duration;
  info.loop = current_->loop;
  return info;
}

void Animator::Advance(float dt) {
  if (!current_) return;
  // Seconds become fractions of the clip: with dt 0.1, speed 1, state speed 0.5 and duration 2,
  // the time grows by 0.025.
  normalizedTime_ += dt * speed * current_->speed / current_->duration;
  Sample();
}

void Animator::Sample() {
  if (!current_) return;
  const float seconds = current_->ClipTime(normalizedTime_);
  for (size_t i = 0; i < current_->tracks.size() && i < targets_.size(); ++i) {
    if (GameObject* target = targets_[i].get()) current_->tracks[i].Apply(target->transform(), seconds);
  }
}

void Animator::Update() {
  EnsureStates();
  Advance(Time::deltaTime());
}

void Animator::Fields(FieldVisitor& f) {
  f("controller", controller);
  f("speed", speed);
}

}  // namespace plat
