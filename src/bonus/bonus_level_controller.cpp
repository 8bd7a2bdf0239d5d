/*
 * Plays the bonus level's timing game from the engine's callbacks. Update passes time and fingers
 * to Step, which starts the run, turns presses into taps and schedules the finish. A tap does not
 * touch the car directly: it sets _targetVelocity, and the physics step eases the car toward it.
 * LateUpdate frames the car once the first tap has come. CrashSpeed ties these together: once it
 * is nonzero, taps and velocity control stop, the camera circles and the level finishes.
 */
#include "bonus/bonus_level_controller.h"

#include <cmath>
#include <limits>

#include "bonus/bonus_level_pieces.h"
#include "cameras/camera_shake.h"
#include "cameras/camera_target.h"
#include "cameras/m_camera.h"
#include "drivers/enemy_car_behaviour.h"
#include "feedback/m_haptic.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/pieces/level.h"
#include "flow/screens.h"
#include "platform/core/game_object.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/touch_gestures.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/smooth_damp.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "settings/velko_localizer.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(BonusLevelController);

namespace {
// A thousand sweeps of 0.75 s last 750 s, far longer than the 45 s limit of a run.
constexpr float kNeedleSweepTime = 0.75f;
constexpr int kNeedleSweeps = 1000;
constexpr float kCaptionFlash = 0.15f;
constexpr int kCaptionFlashes = 3;
constexpr float kNitroBurst = 0.8f;
constexpr float kStepLength = 0.02f;
// After the crash the camera circles toward these.
constexpr float kWreckPitch = 145;
constexpr float kWreckPaddingLeft = 7.6f, kWreckPaddingRight = 6.9f, kWreckPaddingUp = -0.7f,
                kWreckPaddingDown = 4.8f;
constexpr float kWreckYawEnd = 3600, kWreckYawTime = 20;
constexpr const char* kPraiseHandler = "M_TextFeedback.CreateBonusLevelFeedback";

CarController* CurrentCar() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  return car ? car->GetComponent<CarController>() : nullptr;
}

plat::GameObject* CameraNode() {
  M_Camera* camera = M_Camera::I();
  return camera ? camera->CameraT.get() : nullptr;
}

void Vibrate() {
  if (M_Haptic* haptic = M_Haptic::I()) haptic->ImpactFeedbackHeavy();
}
}  // namespace

BonusLevelController* BonusLevelController::Find() {
  plat::Scene* scene = plat::Scene::Current();
  plat::GameObject* object = scene ? scene->Find(kObjectName) : nullptr;
  return object ? object->GetComponent<BonusLevelController>() : nullptr;
}

// On the first enabling started_ is still false and Start launches the needle. A later enabling
// launches it here, unless the old tween is still active, because OnDisable leaves that tween
// alone.
void BonusLevelController::OnEnable() {
  plat::Time::SetFixedDeltaTime(kStepLength);
  plat::Time::SetTimeScale(1);
  // Each bonus level begins its own run.
  if (M_Game* game = M_Game::I()) game->BonusLevelStarted = false;
  ShowBonusCaption(true);
  // The level is hidden while the wheel of fortune turns; the needle swings on when it is back.
  if (started_ && !boostTween_.IsActive()) StartNeedle();
}

void BonusLevelController::OnDisable() {
  plat::Time::SetFixedDeltaTime(kStepLength);
  plat::Time::SetTimeScale(1);
  if (M_Game* game = M_Game::I()) game->BonusLevelStarted = false;
  captionTween_.Kill(false);
  _yawTween.Kill(false);
  ShowGauge(false);
  ShowBonusCaption(false);
}

void BonusLevelController::ShowBonusCaption(bool shown) {
  plat::Scene* scene = plat::Scene::Current();
  if (!scene) return;
  std::vector<BonusLevelLevelInfo*> captions;
  scene->FindObjectsOfType(captions, true);
  // Toggling the component runs its OnEnable or OnDisable, and those swap the displayed caption.
  for (BonusLevelLevelInfo* caption : captions) caption->SetEnabled(shown);
}

// The tween works through a Ref, so its callbacks do nothing once the controller is gone. From 0
// the linear sweep passes 50 after 0.375 s.
void BonusLevelController::StartNeedle() {
  plat::Ref<BonusLevelController> self(this);
  boostTween_ = plat::TweenManager::Instance()
                    .To([self] { return self ? self->BoostRange : 0.0f; },
                        [self](float v) {
                          if (self) self->BoostRange = v;
                        },
                        100.0f, kNeedleSweepTime)
                    .SetEase(plat::Ease::Linear)
                    .SetLoops(kNeedleSweeps, plat::LoopType::Yoyo)
                    .SetTarget(*this);
}

void BonusLevelController::Start() {
  started_ = true;
  StartNeedle();
  CarController* car = CurrentCar();
  PlayerCarRigidbody = car ? car->GetComponent<plat::Rigidbody>() : nullptr;
  if (!car) plat::Log::Warning(name(), "Bonus level without the player's car");
  FindGauge();
  if (plat::Text* caption = BoostText.get()) caption->SetText(VelkoLocalizer::Localize("NITRO BOOST"));
  // The flames stand ready but dark until a good tap lights them.
  if (car) {
    for (const auto& nos : car->NosPSList) {
      if (plat::GameObject* o = nos.get()) o->SetActive(true);
    }
  }
  SetNitroEmission(false);
  std::vector<EnemyCarBehaviour*> enemies;
  if (plat::Scene* scene = plat::Scene::Current()) scene->FindObjectsOfType(enemies);
  hasEnemies_ = !enemies.empty();
  if (!hasEnemies_) plat::Log::Warning(name(), "Bonus level without enemy cars: the run ends on its own");
}

// Walks from the gauge screen to its first child and that child's first two children. A missing
// link leaves the reference unset and logs a warning; the run goes on, because the code using the
// needle and the caption tests them for null.
void BonusLevelController::FindGauge() {
  M_Menu* menu = M_Menu::I();
  plat::GameObject* screen = menu ? menu->Screen(kGaugeScreen) : nullptr;
  plat::GameObject* gauge = screen && !screen->children().empty() ? screen->children()[0] : nullptr;
  const auto* parts = gauge ? &gauge->children() : nullptr;
  if (parts && parts->size() >= 1) BoostIndicator = (*parts)[0]->GetComponent<plat::RectTransform>();
  if (parts && parts->size() >= 2) BoostText = (*parts)[1]->GetComponent<plat::Text>();
  if (!BoostIndicator) plat::Log::Warning(name(), "Boost gauge without a needle in screen 16");
  if (!BoostText) plat::Log::Warning(name(), "Boost gauge without a caption in screen 16");
}

void BonusLevelController::ShowGauge(bool shown) {
  M_Menu* menu = M_Menu::I();
  plat::GameObject* screen = menu ? menu->Screen(kGaugeScreen) : nullptr;
  // Step calls this each frame, so the state is compared first and SetActive runs just on a
  // change.
  if (screen && screen->activeSelf() != shown) screen->SetActive(shown);
}

bool BonusLevelController::LevelOver() {
  M_Level* level = M_Level::I();
  Level* played = level ? level->CurrentLevel.get() : nullptr;
  return !played || played->IsLevelComplete || played->IsLevelFail;
}

void BonusLevelController::Update() {
  // Unscaled time keeps the run limit in real seconds when the time scale changes.
  Step(plat::Time::unscaledDeltaTime(), plat::TouchGestures::FingerCount());
}

void BonusLevelController::Step(float unscaledDt, int fingers) {
  M_Game* game = M_Game::I();
  // The run begins when the player first drives: the press that closes the start prompt.
  if (game && !game->BonusLevelStarted && !_gameStarted && M_Menu::SelectedSN00 == screens::Driving) {
    game->BonusLevelStarted = true;
  }
  if (game && game->BonusLevelStarted && !_gameStarted) {
    StartRun();
    // That press started the run; it is not a tap on the gauge.
    _touched = fingers > 0;
  }
  // _touched makes one press count once: it stays set until all fingers are lifted, so a second
  // finger added to a held one is no new tap.
  if (fingers <= 0) {
    _touched = false;
  } else if (!_touched && _gameStarted) {
    OnBonusLevelFingerDown();
  }
  // The screen navigator hides every screen it was not asked for; the gauge stays up for the
  // whole run, until the result. It comes with the run: before it, the start prompt has the
  // middle of the screen, where the gauge would lie over it.
  ShowGauge(_gameStarted && !LevelOver());
  if (plat::RectTransform* needle = BoostIndicator.get()) {
    needle->transform().SetLocalRotation(plat::math::FromEuler(0, 0, NeedleAngle(BoostRange)));
  }
  if (_gameStarted && !_gameFinished) runTime_ += unscaledDt;
  // A crash ends the run at once, otherwise time does. With no enemies, 8 s of running plus the 4
  // s wait in FinishLevel completes the level after about 12 s.
  const bool runOver = CrashSpeed != 0 || runTime_ > (hasEnemies_ ? kLongestRun : kRunWithoutEnemies);
  if (runOver && !_gameFinished) {
    // Set before the coroutine starts, so later frames, where runOver still holds, do not start a
    // second one.
    _gameFinished = true;
    StartCoroutine(FinishLevel(kFinishDelay));
  }
}

// A car rolling at 20 along its forward axis gets a target of 30, which ControlVelocity approaches
// over the following physics steps. Until the run starts the target is zero, and the same control
// slows the car's horizontal motion instead.
void BonusLevelController::StartRun() {
  _gameStarted = true;
  if (plat::Rigidbody* body = PlayerCarRigidbody.get()) {
    _targetVelocity = body->velocity() + body->transform().forward() * kStartPush;
  }
  Vibrate();
}

// The camera takeover starts with the first tap, good or bad. Both outcomes scale the actual
// velocity, not the earlier target, so a second tap during the easing builds on the speed reached
// so far.
void BonusLevelController::OnBonusLevelFingerDown() {
  if (CrashSpeed != 0) return;
  _controlCamera = true;
  _touched = true;
  plat::Rigidbody* body = PlayerCarRigidbody.get();
  const plat::Vec3 velocity = body ? body->velocity() : plat::Vec3(0);
  if (IsGoodBoostTap(BoostRange)) {
    GoodTap(velocity);
  } else {
    BadTap(velocity);
  }
}

void BonusLevelController::GoodTap(const plat::Vec3& velocity) {
  ++goodTaps_;
  // The cap tests the speed before the tap, not the result: 60 gives a target of 114, while at 114
  // the old target stays. The count and the effects below happen either way.
  if (glm::length(velocity) < kSpeedCap) _targetVelocity = velocity * kGoodTapFactor;
  FlashCaption(PositiveColor);
  if (plat::Text* caption = BoostText.get()) {
    plat::DoPunchScale(caption->transform(), {0.1f, 0.01f, 0}, 0.1f, 8, 1);
  }
  if (plat::RectTransform* needle = BoostIndicator.get()) {
    if (plat::Transform* gauge = needle->transform().parent()) plat::DoPunchScale(*gauge, {0.1f, 0.1f, 0}, 0.1f, 8, 1);
  }
  if (plat::GameObject* camera = CameraNode()) CameraShake::Of(*camera).ShakePosition(0.3f, plat::Vec3(0.1f), 25, 90);
  Vibrate();
  if (CreatePraise) {
    CreatePraise();
  } else if (plat::HandlerRegistry::Has(kPraiseHandler)) {
    plat::HandlerRegistry::Call(kPraiseHandler, {});
  }
  // The earlier burst is stopped first, or its end would cut the new one short: taps at 0 s and
  // 0.5 s keep the flames until 1.3 s, not 0.8 s.
  StopCoroutine(_nitroEnumerator);
  _nitroEnumerator = StartCoroutine(FireNitros());
}

void BonusLevelController::BadTap(const plat::Vec3& velocity) {
  ++badTaps_;
  // Slowing has no speed condition: 60 gives a target of 30, and another bad tap at 30 gives 15.
  _targetVelocity = velocity * kBadTapFactor;
  FlashCaption(plat::Color{1, 0, 0, 1});
  if (plat::RectTransform* needle = BoostIndicator.get()) {
    if (plat::Transform* gauge = needle->transform().parent()) {
      plat::DoShakePosition(*gauge, 0.5f, plat::Vec3(25, 0, 0), 25, 90);
    }
  }
}

void BonusLevelController::FlashCaption(const plat::Color& color) {
  plat::Text* caption = BoostText.get();
  if (!caption) return;
  // A flash still running is dropped and the resting colour restored, so the new flash does not
  // start from a half-blended colour.
  captionTween_.Kill(false);
  caption->color = RegularColor;
  plat::Ref<plat::Text> ref(caption);
  const plat::Color rest = RegularColor;
  // Three yoyo passes of 0.15 s go to the tap colour, back, and to it again. The flash therefore
  // ends on the tap colour after 0.45 s, and OnComplete has to restore the resting one.
  captionTween_ = plat::DoColor(*caption, color, kCaptionFlash)
                      .SetEase(plat::Ease::Linear)
                      .SetLoops(kCaptionFlashes, plat::LoopType::Yoyo)
                      .OnComplete([ref, rest] {
                        if (ref) ref->color = rest;
                      });
}

void BonusLevelController::FixedUpdate() { ControlVelocity(plat::Time::deltaTime()); }

void BonusLevelController::ControlVelocity(float dt) {
  plat::Rigidbody* body = PlayerCarRigidbody.get();
  // The wreck keeps what the crash left it; the control only serves the run toward the enemies.
  if (!body || body->isKinematic() || CrashSpeed != 0) return;
  const plat::Vec3 v = body->velocity();
  const int s = plat::math::RoundToInt(glm::length(v));
  const int t = plat::math::RoundToInt(glm::length(_targetVelocity));
  // Lengths are compared as whole numbers, and a speed one above the target is left alone: 30.6
  // against 30.2 rounds to 31 and 30 and returns.
  if (s == t + 1) return;
  // The vertical part stays the car's own, so falling and bumps are not steered, just the
  // horizontal motion.
  const plat::Vec3 target(_targetVelocity.x, v.y, _targetVelocity.z);
  // _refVector carries the smoothing state from one step to the next and must persist between
  // calls. With a 0.02 s step the smoothing time is 0.1 s, and infinity sets no speed limit on the
  // change.
  body->SetVelocity(plat::math::SmoothDamp(v, target, _refVector, 5 * plat::Time::fixedDeltaTime(),
                                           std::numeric_limits<float>::infinity(), dt));
}

void BonusLevelController::LateUpdate() {
  if (_controlCamera) ControlCamera(plat::Time::unscaledDeltaTime());
}

void BonusLevelController::ControlCamera(float unscaledDt) {
  M_Camera* camera = M_Camera::I();
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  if (!camera || !car) return;
  // The target is made on first use as a child of the car and reused in later frames.
  if (!camera->BonusLevelActiveCameraTarget) {
    plat::GameObject* holder = car->scene()->CreateObject("BonusLevelCameraTarget", car);
    camera->BonusLevelActiveCameraTarget = holder->AddComponent<CameraTarget>();
  }
  CameraTarget& target = *camera->BonusLevelActiveCameraTarget;
  target.Roll = 180;
  // Before the crash the framing goes to the target while the fields stay untouched, so each frame
  // starts from the same full-speed values. After it the fields themselves drift and are copied to
  // the target.
  if (CrashSpeed == 0) {
    plat::Rigidbody* body = PlayerCarRigidbody.get();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    const BonusFraming f =
        FramingAtSpeed(speed, {Pitch, Yaw, PaddingLeft, PaddingRight, PaddingUp, PaddingDown});
    target.Pitch = f.Pitch;
    target.Yaw = f.Yaw;
    target.PaddingLeft = f.PaddingLeft;
    target.PaddingRight = f.PaddingRight;
    target.PaddingUp = f.PaddingUp;
    target.PaddingDown = f.PaddingDown;
    return;
  }
  // Circling the wreck: the yaw tween is started anew every frame, so it never settles.
  _yawTween.Kill(false);
  plat::Ref<BonusLevelController> self(this);
  _yawTween = plat::TweenManager::Instance()
                  .To([self] { return self ? self->Yaw : 0.0f; },
                      [self](float v) {
                        if (self) self->Yaw = std::fmod(v, 360.0f);
                      },
                      kWreckYawEnd, kWreckYawTime)
                  .SetTarget(*this);
  // The frame time is the blend fraction: at 1/60 s a pitch of 160 covers 1/60 of the 15 degrees
  // to 145 and becomes 159.75. The clamp keeps a frame longer than 1 s from overshooting.
  const float u = plat::math::Clamp01(unscaledDt);
  Pitch = plat::math::LerpAngle(Pitch, kWreckPitch, u);
  PaddingLeft = plat::math::Lerp(PaddingLeft, kWreckPaddingLeft, u);
  PaddingRight = plat::math::Lerp(PaddingRight, kWreckPaddingRight, u);
  PaddingUp = plat::math::Lerp(PaddingUp, kWreckPaddingUp, u);
  PaddingDown = plat::math::Lerp(PaddingDown, kWreckPaddingDown, u);
  target.Pitch = Pitch;
  target.Yaw = Yaw;
  target.PaddingLeft = PaddingLeft;
  target.PaddingRight = PaddingRight;
  target.PaddingUp = PaddingUp;
  target.PaddingDown = PaddingDown;
}

void BonusLevelController::SetNitroEmission(bool on) {
  CarController* car = CurrentCar();
  if (!car) return;
  std::vector<plat::ParticleSystem*> effects;
  for (const auto& nos : car->NosPSList) {
    plat::GameObject* o = nos.get();
    if (!o) continue;
    effects.clear();
    o->GetComponentsInChildren(effects, true);
    for (plat::ParticleSystem* p : effects) {
      // Effects already playing are skipped, so a tap during a burst does not call Play on them
      // again.
      if (on && !p->isPlaying()) p->Play();
      if (!on) p->Stop();
    }
  }
}

plat::Coroutine BonusLevelController::FireNitros() {
  SetNitroEmission(true);
  co_await plat::WaitForSeconds(kNitroBurst);
  SetNitroEmission(false);
}

// Puts out the flames, then adds up unscaled frame times, so a changed time scale does not stretch
// the delay. The level completes on the first frame at which the sum reaches the requested
// seconds.
plat::Coroutine BonusLevelController::FinishLevel(float seconds) {
  SetNitroEmission(false);
  float waited = 0;
  while (waited < seconds) {
    co_await plat::NextFrame{};
    waited += plat::Time::unscaledDeltaTime();
  }
  if (M_Game* game = M_Game::I()) game->GameComplete();
}

// The car and gauge references are not visited; Start and FindGauge fill them from the level and
// the menu.
void BonusLevelController::Fields(plat::FieldVisitor& f) {
  f("Pitch", Pitch);
  f("Yaw", Yaw);
  f("PaddingLeft", PaddingLeft);
  f("PaddingRight", PaddingRight);
  f("PaddingUp", PaddingUp);
  f("PaddingDown", PaddingDown);
  f("BoostRange", BoostRange);
  f("CrashSpeed", CrashSpeed);
  f("PositiveColor", PositiveColor);
  f("RegularColor", RegularColor);
  f("_controlCamera", _controlCamera);
  f("_gameStarted", _gameStarted);
  f("_gameFinished", _gameFinished);
  f("_targetVelocity", _targetVelocity);
}
