#pragma once
// The nitro at the end of the road. NitroOn (bound where the end road's ramp begins) gives the
// player a tap button and a charge bar; each tap charges a quarter, and when the fourth tap's
// bar animation completes the nitro fires: the button goes, the camera shakes, the car's flames
// light, the nitro sound plays and the car is pushed along its velocity while the bar drains.
// Meanwhile a watcher follows the car toward the end of the road and, once it stops making
// progress (or time is up), ends the run on the ramp: the collected coins scatter and the car
// skids. The push grows with the nitro upgrade.
#include <functional>

#include "bonus/nitro_run_watch.h"
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/tween/tween.h"

namespace plat {
class AudioSource;
class Button;
class Slider;
}  // namespace plat
class Level;

class M_Nitro : public plat::Component, public ManagerSlot<M_Nitro> {
  PLAT_COMPONENT(M_Nitro)
 public:
  static constexpr float kTapCharge = 0.25f;
  static constexpr float kTapAnimation = 0.5f;
  static constexpr float kDrainPerSecond = 0.5f;
  // The push along the car's velocity per second of drain, times the upgrade's factor: 0.11 a
  // frame at the 120 frames a second the game runs at, given per physics step so that a slow
  // frame rate drives the car just as far.
  static constexpr float kPushPerSecond = 0.11f * 120;
  static constexpr float kShakeSeconds = 10;

  plat::Ref<plat::Button> ButtonTapTapTap;
  // Runs from 0 (empty) to -1 (full).
  plat::Ref<plat::Slider> NitroSlider;
  // Shown while tapping is accepted: the button and the bar.
  plat::Ref<plat::GameObject> NitroPanel;
  // The nitro's own sound when the audio manager names none.
  plat::Ref<plat::AudioSource> NitroAudioSource;
  bool IsWorkingNitroOn = false;
  int _minDistance = NitroRunWatch::kNoDistance;
  float timeCounter = 0;
  float nitroSliderValue = 0;
  plat::Tween tapTapTapTween;
  plat::Tween cameraShakeTween;
  bool IsNitroActive = false;
  bool IsNosOn = false;

  // The push factor per nitro upgrade level: this when set (tests), else the upgrades' table,
  // else a table of our own.
  static inline std::function<float(int level)> NitroValue;
  static float NitroValueAt(int level);
  // The factor of the player's nitro level ("NitroLevel").
  static float PushFactor();

  void NitroOn();
  void TapTapTap();
  void NosOn();
  void NosOff();

  // What the bar shows now (0 empty .. -1 full), with or without a slider.
  float BarValue() const { return barValue_; }
  int Taps() const { return taps_; }
  float PushedSpeed() const { return pushedSpeed_; }
  // `seconds` of the fired nitro's push along the car's velocity.
  void Push(float seconds);
  // The car's nitro flames are showing.
  static bool FlamesShown();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine NitroOnIE();
  plat::Coroutine NitroActiveIE();
  void CollectCoinScatter();
  void Drain();
  void DrainDone();
  void ShowFlames(bool shown);
  void SetBar(float value);
  plat::AudioSource* FullSource() const;
  // The nitro sound at the camera, and its fade.
  void PlayFullSource();
  void FadeOutFullSource();
  void ResetForLevel();
  plat::Tween barTween(float to, float duration);
  plat::Ref<Level> level_;
  float barValue_ = 0;
  int taps_ = 0;
  float pushedSpeed_ = 0;
  // Seconds of push still owed by the fired nitro: the bar's whole drain, given step by step.
  float pushLeft_ = 0;
};
