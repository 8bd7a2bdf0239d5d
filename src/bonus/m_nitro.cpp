/*
 * Runs the tap-to-charge nitro as a chain of coroutines, tweens and physics steps. NitroOn opens
 * the panel and starts the run watch; taps move nitroSliderValue and animate barValue_ after it,
 * and the completion of a full charge starts NitroActiveIE, which hands over to Drain. From there
 * a tween drives the bar and the throttle while FixedUpdate spends pushLeft_. NosOn and NosOff are
 * a separate switch that shares only the flames and the sound. A change of level ends the run
 * through ResetForLevel.
 */
#include "bonus/m_nitro.h"

#include <algorithm>
#include <array>

#include "cameras/camera_shake.h"
#include "cameras/m_camera.h"
#include "drivers/user_input.h"
#include "economy/m_coin.h"
#include "economy/m_upgrade.h"
#include "feedback/m_audio.h"
#include "feedback/vibration_presets.h"
#include "flow/handler_binding.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "flow/player_record.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(M_Nitro);

namespace {
const bool kBound = [] {
  BindManagerOperation<M_Nitro>("NitroOn", &M_Nitro::NitroOn);
  BindManagerOperation<M_Nitro>("TapTapTap", &M_Nitro::TapTapTap);
  BindManagerOperation<M_Nitro>("NosOn", &M_Nitro::NosOn);
  BindManagerOperation<M_Nitro>("NosOff", &M_Nitro::NosOff);
  return true;
}();

// Push factors per nitro level for a scene without the upgrades.
constexpr std::array<float, 6> kDefaultNitroValue{1, 1.5f, 2, 2.5f, 3, 3.5f};
constexpr float kTapVolume = 0.1f;
constexpr float kFullVolume = 0.15f;
constexpr float kFadeSeconds = 0.25f;
constexpr float kFireDelay = 0.1f;
constexpr float kSkidSteer = 0.1f;

plat::GameObject* CurrentCar() {
  M_Level* level = M_Level::I();
  return level ? level->CurrentCar.get() : nullptr;
}

UserInput* CarInput() {
  plat::GameObject* car = CurrentCar();
  return car ? car->GetComponent<UserInput>() : nullptr;
}

plat::GameObject* CameraNode() {
  M_Camera* camera = M_Camera::I();
  return camera ? camera->CameraT.get() : nullptr;
}

plat::Vec3 CameraPosition() {
  plat::GameObject* node = CameraNode();
  return node ? node->transform().position() : plat::Vec3(0);
}

// Sets one field by component type and field name through the field loader, so this code needs no
// header for that component. Without such a component nothing happens.
void SetCarField(plat::GameObject& car, const char* type, const char* field, float value) {
  plat::Component* c = car.GetComponentByType(type);
  if (!c) return;
  plat::FieldContext ctx;
  plat::LoadFields(*c, plat::Json{{field, value}}, ctx);
}
}  // namespace

float M_Nitro::NitroValueAt(int level) {
  if (NitroValue) return NitroValue(level);
  if (M_Upgrade* upgrades = M_Upgrade::I()) return upgrades->NitroValueAt(level);
  // Levels outside the table take its nearest end: -1 gives 1, 9 gives 3.5.
  const int i = std::clamp(level, 0, int(kDefaultNitroValue.size()) - 1);
  return kDefaultNitroValue[size_t(i)];
}

float M_Nitro::PushFactor() {
  // An override skips the upgrades' own lookup and is asked for the stored level, 0 when none is
  // stored.
  if (!NitroValue) {
    if (M_Upgrade* upgrades = M_Upgrade::I()) return upgrades->GetNitroValue();
  }
  return NitroValueAt(plat::PrefStore::Instance().GetInt(record::kNitroLevel, 0));
}

void M_Nitro::Awake() { II = this; }

void M_Nitro::Update() {
  // Each level starts with the nitro off: a run that never fired must not keep the next
  // level's ramp from switching it on.
  M_Level* level = M_Level::I();
  Level* current = level ? level->CurrentLevel.get() : nullptr;
  // Comparing with the remembered level makes the reset run once per change, also when the level
  // goes away.
  if (current != level_.get()) {
    level_ = current;
    ResetForLevel();
  }
}

void M_Nitro::ResetForLevel() {
  // Coroutines and tweens go first: a tap animation completing later could still fire the nitro,
  // and a running drain would keep moving the bar and the throttle after the values below are
  // cleared.
  StopAllCoroutines();
  tapTapTapTween.Kill(false);
  cameraShakeTween.Kill(false);
  plat::TweenManager::Instance().KillTarget(*this);
  IsWorkingNitroOn = false;
  IsNitroActive = false;
  IsNosOn = false;
  nitroSliderValue = 0;
  taps_ = 0;
  pushedSpeed_ = 0;
  pushLeft_ = 0;
  SetBar(0);
  if (plat::GameObject* panel = NitroPanel.get()) panel->SetActive(false);
  if (plat::Button* button = ButtonTapTapTap.get()) button->gameObject()->SetActive(true);
  if (plat::AudioSource* source = FullSource()) source->Stop();
  if (plat::GameObject* camera = CameraNode()) {
    // A killed shake may leave its last offset behind, so it is cleared by hand.
    if (auto* shake = camera->GetComponent<CameraShake>()) shake->positionOffset = shake->eulerOffset = plat::Vec3(0);
  }
}

// barValue_ holds the bar's position, so charge and drain work without a slider. Notification is
// suppressed because the slider only displays the value.
void M_Nitro::SetBar(float value) {
  barValue_ = value;
  if (plat::Slider* slider = NitroSlider.get()) slider->SetValueWithoutNotify(value);
}

plat::AudioSource* M_Nitro::FullSource() const {
  M_Audio* audio = M_Audio::I();
  if (audio && audio->NitroFullAudioSource) return audio->NitroFullAudioSource.get();
  return NitroAudioSource.get();
}

void M_Nitro::PlayFullSource() {
  plat::AudioSource* source = FullSource();
  if (!source) return;
  source->transform().SetPosition(CameraPosition());
  // The fade ends at volume 0, so each start sets it again.
  source->volume = kFullVolume;
  source->Play();
}

void M_Nitro::FadeOutFullSource() {
  plat::AudioSource* source = FullSource();
  if (!source) return;
  plat::Ref<plat::AudioSource> ref(source);
  plat::TweenManager::Instance()
      .To([ref] { return ref ? ref->volume : 0.0f; },
          [ref](float v) {
            if (ref) ref->volume = v;
          },
          0.0f, kFadeSeconds)
      .SetTarget(*source);
}

void M_Nitro::NitroOn() {
  if (IsWorkingNitroOn) return;
  StartCoroutine(NitroOnIE());
}

plat::Coroutine M_Nitro::NitroOnIE() {
  // From here taps count and another NitroOn is ignored. The flag falls when the nitro fires or a
  // new level resets it, not when the watch below ends.
  IsWorkingNitroOn = true;
  IsNitroActive = false;
  nitroSliderValue = 0;
  taps_ = 0;
  SetBar(0);
  if (plat::GameObject* panel = NitroPanel.get()) panel->SetActive(true);
  if (plat::Button* button = ButtonTapTapTap.get()) button->gameObject()->SetActive(true);
  if (M_Camera* camera = M_Camera::I()) camera->CameraMultiTargetOffCarCameraScriptOn();
  // The watch runs whether or not the nitro fires. Progress counts in steps of five units: from 52
  // units (step 10) the car must come to, say, 49 (step 9) to restart the timer.
  NitroRunWatch watch;
  _minDistance = watch.minDistance;
  timeCounter = 0;
  M_Level* level = M_Level::I();
  while (true) {
    plat::GameObject* car = CurrentCar();
    if (!car || !level) break;
    auto* body = car->GetComponent<plat::Rigidbody>();
    const float distance = glm::length(car->transform().position() - level->CurrentEndRoadTarget());
    const bool over = watch.Step(distance, body ? glm::length(body->velocity()) : 0.0f, plat::Time::deltaTime());
    _minDistance = watch.minDistance;
    timeCounter = watch.timeCounter;
    if (over) {
      CollectCoinScatter();
      break;
    }
    co_await plat::WaitForEndOfFrame{};
  }
  _minDistance = NitroRunWatch::kNoDistance;
  timeCounter = 0;
}

void M_Nitro::CollectCoinScatter() {
  if (M_Coin* coin = M_Coin::I()) coin->CollectCoinScatter();
  if (UserInput* input = CarInput()) {
    // A slight steer to a random side under the handbrake turns the stop into a skid.
    input->SetHorizontal(plat::Random::value() < 0.5f ? kSkidSteer : -kSkidSteer);
    input->SetHandBrake(true);
  }
  if (plat::GameObject* car = CurrentCar()) SetCarField(*car, "VehicleDamageController", "DeformMultiplier", 1);
}

void M_Nitro::TapTapTap() {
  if (!IsWorkingNitroOn || nitroSliderValue <= -1) return;
  // Quarters are exact in floating point, so four taps land on -1 exactly and a fifth is refused
  // above; the fourth animation can therefore run out undisturbed.
  nitroSliderValue = std::max(nitroSliderValue - kTapCharge, -1.0f);
  ++taps_;
  VibrationPresets::Vibrate20ms();
  if (M_Audio* audio = M_Audio::I(); audio && audio->NitroTapAudioClip) {
    plat::AudioSource::PlayClipAtPoint(audio->NitroTapAudioClip, CameraPosition(), kTapVolume);
  }
  // Killing without completing keeps the earlier tap's callback from running; the new tween starts
  // from wherever the bar stands.
  tapTapTapTween.Kill(false);
  plat::Ref<M_Nitro> self(this);
  tapTapTapTween = barTween(nitroSliderValue, kTapAnimation).SetEase(plat::Ease::OutBack).OnComplete([self] {
    M_Nitro* m = self.get();
    // Taps one to three end here, at -0.25 to -0.75. Clearing IsWorkingNitroOn next shuts out taps
    // before the coroutine starts.
    if (!m || m->nitroSliderValue > -1 || m->IsNitroActive) return;
    m->IsWorkingNitroOn = false;
    m->IsNitroActive = true;
    m->StartCoroutine(m->NitroActiveIE());
  });
}

plat::Tween M_Nitro::barTween(float to, float duration) {
  plat::Ref<M_Nitro> self(this);
  return plat::TweenManager::Instance()
      .To([self] { return self ? self->barValue_ : 0.0f; },
          [self](float v) {
            if (self) self->SetBar(v);
          },
          to, duration)
      .SetTarget(*this);
}

plat::Coroutine M_Nitro::NitroActiveIE() {
  if (plat::Button* button = ButtonTapTapTap.get()) button->gameObject()->SetActive(false);
  co_await plat::WaitForSeconds(kFireDelay);
  if (plat::GameObject* camera = CameraNode()) {
    // Asked for 10 s, well past the 2 s drain; DrainDone cuts it short.
    cameraShakeTween = CameraShake::Of(*camera).ShakeRotation(kShakeSeconds, plat::Vec3(1), 10, 90, true);
  }
  PlayFullSource();
  ShowFlames(true);
  Drain();
}

void M_Nitro::Drain() {
  plat::Ref<M_Nitro> self(this);
  // A full bar of -1 at 0.5 a second owes 2 s of push.
  pushLeft_ = std::abs(barValue_) / kDrainPerSecond;
  // Speed-based, so the second argument is bar units per second rather than seconds; linear, so
  // the bar empties in step with the push.
  barTween(0, kDrainPerSecond)
      .SetSpeedBased()
      .SetEase(plat::Ease::Linear)
      .OnUpdate([self] {
        // Full throttle each frame, over what the driver asks; the push itself comes with
        // the physics steps.
        if (!self) return;
        if (UserInput* input = CarInput()) input->SetAcceleration(1);
      })
      .OnComplete([self] {
        if (self) self->DrainDone();
      });
}

void M_Nitro::FixedUpdate() {
  if (pushLeft_ <= 0) return;
  // The last step is cut to what is left, so the total does not depend on the step size.
  const float seconds = std::min(plat::Time::fixedDeltaTime(), pushLeft_);
  pushLeft_ -= seconds;
  Push(seconds);
}

void M_Nitro::Push(float seconds) {
  plat::GameObject* car = CurrentCar();
  auto* body = car ? car->GetComponent<plat::Rigidbody>() : nullptr;
  if (!body) return;
  const plat::Vec3 v = body->velocity();
  const float speed = glm::length(v);
  // A standing car gives no direction to push in; the step's time is still spent.
  if (speed < 1e-4f) return;
  // At factor 1 a 0.02 s step adds 13.2 * 0.02 = 0.264 to the speed, and the whole 2 s adds 26.4.
  const float push = kPushPerSecond * seconds * PushFactor();
  body->SetVelocity(v + v / speed * push);
  pushedSpeed_ += push;
}

void M_Nitro::DrainDone() {
  if (UserInput* input = CarInput()) input->SetAcceleration(0);
  FadeOutFullSource();
  ShowFlames(false);
  cameraShakeTween.Kill(false);
  if (plat::GameObject* camera = CameraNode()) CameraShake::Of(*camera).Settle(kFadeSeconds);
}

void M_Nitro::ShowFlames(bool shown) {
  plat::GameObject* car = CurrentCar();
  auto* controller = car ? car->GetComponent<CarController>() : nullptr;
  if (!controller) return;
  if (controller->NosPSList.empty()) plat::Log::Warning(name(), "[" + car->name() + "] car without nitro flames");
  for (const auto& nos : controller->NosPSList) {
    if (plat::GameObject* o = nos.get()) o->SetActive(shown);
  }
}

bool M_Nitro::FlamesShown() {
  plat::GameObject* car = CurrentCar();
  auto* controller = car ? car->GetComponent<CarController>() : nullptr;
  if (!controller) return false;
  for (const auto& nos : controller->NosPSList) {
    if (nos && nos->activeInHierarchy()) return true;
  }
  return false;
}

// Flames and sound only, no push. The flag keeps a repeated call from restarting the sound.
void M_Nitro::NosOn() {
  if (IsNosOn) return;
  IsNosOn = true;
  ShowFlames(true);
  PlayFullSource();
}

void M_Nitro::NosOff() {
  if (!IsNosOn) return;
  IsNosOn = false;
  ShowFlames(false);
  FadeOutFullSource();
}

void M_Nitro::Fields(plat::FieldVisitor& f) {
  f("ButtonTapTapTap", ButtonTapTapTap);
  f("NitroSlider", NitroSlider);
  f("NitroPanel", NitroPanel);
  f("NitroAudioSource", NitroAudioSource);
  f("IsWorkingNitroOn", IsWorkingNitroOn);
  f("IsNitroActive", IsNitroActive);
  f("IsNosOn", IsNosOn);
  f("nitroSliderValue", nitroSliderValue);
}
