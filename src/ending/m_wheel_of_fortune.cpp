/*
 * Runs the car wheel in two forms, a 3-D disc and a flat grid of cards, through the same stages:
 * open, spin, offer a choice, fly the camera back to the game and close. The result is fixed
 * beforehand as the current car; the spin only plays the search for it. IsActive gates taps and
 * acceptance, spin_ blocks a second spin and flying_ a second flight. A watched ad sets IsAutoSpin
 * and rebuilds the level, and an opening that finds the flag set spins without a tap. Both forms
 * share the canvas, the muting and Off.
 */
#include "ending/m_wheel_of_fortune.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cameras/camera_multi_target.h"
#include "cameras/m_camera.h"
#include "economy/car_pictures.h"
#include "ending/lamp_row.h"
#include "ending/wheel_spin.h"
#include "feedback/m_audio.h"
#include "feedback/vibration_presets.h"
#include "flow/handler_binding.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "flow/player_record.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/services/ads_service.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_tweens.h"
#include "vehicle/car_controller.h"
#include "vehicle/record_fields.h"

PLAT_REGISTER_COMPONENT(M_WheelOfFortune);

namespace {
// The automatic spins name TapToSpin and TapToSpinUI as strings in Invoke, so a rename here has to
// reach those strings too.
const bool kBound = [] {
  BindManagerOperation<M_WheelOfFortune>("OpenAndSpin", &M_WheelOfFortune::OpenAndSpin);
  BindManagerOperation<M_WheelOfFortune>("OpenAndSpinShop", &M_WheelOfFortune::OpenAndSpinShop);
  BindManagerOperation<M_WheelOfFortune>("TapToSpin", &M_WheelOfFortune::TapToSpin);
  BindManagerOperation<M_WheelOfFortune>("ReSpin", &M_WheelOfFortune::ReSpin);
  BindManagerOperation<M_WheelOfFortune>("NoThanks", &M_WheelOfFortune::NoThanks);
  BindManagerOperation<M_WheelOfFortune>("Off", &M_WheelOfFortune::Off);
  BindManagerOperation<M_WheelOfFortune>("OpenAndSpinUI", &M_WheelOfFortune::OpenAndSpinUI);
  BindManagerOperation<M_WheelOfFortune>("TapToSpinUI", &M_WheelOfFortune::TapToSpinUI);
  BindManagerOperation<M_WheelOfFortune>("ReSpinUI", &M_WheelOfFortune::ReSpinUI);
  BindManagerOperation<M_WheelOfFortune>("NoThanksUI", &M_WheelOfFortune::NoThanksUI);
  BindManagerOperation<M_WheelOfFortune>("AddWheelClaimEffect", &M_WheelOfFortune::AddWheelClaimEffect);
  return true;
}();

constexpr float kSlideAwayX = -25.0f;
constexpr float kClaimEffectSeconds = 5.0f;
// Random hops before the landing one, so hops_ holds 21 entries.
constexpr int kHops = 20;
constexpr float kHopSeconds = 1.5f;
constexpr float kHopBlinkSeconds = 0.5f;
constexpr float kUiDropBelow = 2000.0f;
constexpr float kUiLiftShare = 0.17f;
constexpr float kUiSlideSeconds = 0.25f;
constexpr float kUiSpinPaddingDown = 5.4f;

void SetActive(const plat::Ref<plat::GameObject>& o, bool active) {
  // An unset reference is skipped, which lets the wheel run with parts of its layout left out.
  if (plat::GameObject* g = o.get()) g->SetActive(active);
}

M_Level* Levels() { return M_Level::I(); }

plat::GameObject* CurrentLevelObject() {
  M_Level* m = Levels();
  Level* level = m ? m->CurrentLevel.get() : nullptr;
  return level ? level->gameObject() : nullptr;
}

std::string CurrentCarName() {
  M_Level* m = Levels();
  plat::GameObject* car = m ? m->CurrentCar.get() : nullptr;
  return car ? car->name() : std::string();
}

bool RewardedReady() { return plat::AdsService::Instance().IsRewardedAvailable(); }

// Where the game camera's framing puts the camera rig now.
void PlaceRigOnGameFraming() {
  // FlyInto calls this once before the flight and again on each update of it, so the flying camera
  // heads for where the game's framing is now and not where it was at the start. Without a pose
  // the rig stays put.
  M_Camera* director = M_Camera::I();
  plat::GameObject* rig = director ? director->CameraT.get() : nullptr;
  ::CameraMultiTarget* framing = director ? director->CameraMultiTarget.get() : nullptr;
  if (!rig || !framing) return;
  if (auto pose = framing->TargetPositionAndRotation()) {
    rig->transform().SetPosition(pose->Position());
    rig->transform().SetRotation(pose->Rotation());
  }
}
}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

void M_WheelOfFortune::Awake() {
  II = this;
  // The wheel draws over the game camera.
  if (plat::Camera* camera = Camera.get()) camera->depth = 1;
  // Closing through Off gives the wheel the same state at the start as after a later close:
  // containers hidden, IsActive false, both camera rectangles full.
  Off();
}

void M_WheelOfFortune::Start() {
  SetActive(MainCanvas, false);
  SetActive(WheelUICont, false);
  HideButtons();
  // The flat form's slides are measured from this resting place and not from where the panel
  // happens to be, so repeated openings do not add up.
  if (plat::RectTransform* bg = UIBackground.get()) uiBackgroundStart_ = bg->anchoredPosition();
}

// --- the 3-D wheel ----------------------------------------------------------------------------

void M_WheelOfFortune::OpenAndSpin() { Open(true); }
void M_WheelOfFortune::OpenAndSpinShop() { Open(false); }

void M_WheelOfFortune::Open(bool refreshPictures) {
  StopAllCoroutines();  // an earlier close must not hide the layer of this opening
  // A spin left over would go on turning the disc and then run OnSpinEnd inside the new opening,
  // and TapToSpin would ignore taps while it lasted.
  spin_.Kill();
  SetActive(WheelUICont, false);
  MuteWhileOpen();
  SetActive(MainCanvas, true);
  SetActive(ButtonsBackdrop, true);
  HideButtons();
  SetActive(TapToSpinButton, !IsAutoSpin);
  if (refreshPictures) RefreshPictures();
  SetActive(WheelOfFortuneCont, true);
  IsActive = true;
  SetWheelAngle(float(plat::Random::Range(0, 360)));

  const std::vector<int> order = OpeningOrder();
  // The first entry is the level at which the first car opens: with order[0] = 4, level 3 closes
  // the wheel again and level 4 goes on.
  if (order.empty() || record::LevelNumber() < order[0]) {
    // No car of the collection has opened yet: nothing to choose between. The layer stays up
    // a moment longer while it closes, so its spin button goes now: it would offer a wheel
    // that is not there.
    HideButtons();
    Off();
    return;
  }
  StartCoroutine(HideLevelIE());
  // The tap button was left hidden above in this case, so the delayed call is what starts the
  // spin.
  if (IsAutoSpin) Invoke("M_WheelOfFortune.TapToSpin", kAutoSpinDelay);
}

std::vector<int> M_WheelOfFortune::OpeningOrder() const {
  // The collection's order; without a collection no car ever opens and the wheel stays shut.
  return M_Level::carStages.openingOrder ? M_Level::carStages.openingOrder() : std::vector<int>{};
}

// Gives the cars that may be pictured, the current one first and then the whole set of the stage,
// not the shuffled pick that RefreshPictures makes. With fewer than two slots there is room for
// the current car only.
std::vector<std::string> M_WheelOfFortune::PicturedCars(const std::string& currentCar) const {
  std::vector<std::string> cars{currentCar};
  if (spriteRenderers.size() < 2) return cars;
  const int stage = wheel_spin::Stage(OpeningOrder(), record::LevelNumber());
  // Stages count from 1 and the array from 0; a stage outside 1 to kStages adds nothing.
  if (stage >= 1 && stage <= kStages) cars.insert(cars.end(), CarSprites[stage - 1].begin(), CarSprites[stage - 1].end());
  return cars;
}

void M_WheelOfFortune::RefreshPictures() {
  // Names are cleared for the whole wheel first. After an early return below, the other slots
  // report empty names while their renderers keep the pictures they had.
  slotCars_.assign(spriteRenderers.size(), std::string());
  if (spriteRenderers.empty()) return;
  // Slot 0 has to be the current car, because TapToSpin stops the disc there.
  ShowPicture(0, CurrentCarName());

  const int stage = wheel_spin::Stage(OpeningOrder(), record::LevelNumber());
  if (stage < 1) return;
  if (stage > kStages) {
    plat::Log::Warning(name(), "No car pictures for collection stage " + std::to_string(stage));
    return;
  }
  // Shuffled by a random key per picture.
  std::vector<std::pair<float, std::string>> keyed;
  for (const std::string& car : CarSprites[stage - 1]) keyed.emplace_back(plat::Random::value(), car);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const int others = int(spriteRenderers.size()) - 1;
  char field[16];
  // Builds the same name that Fields gives this list, so the warnings point at the field to fill
  // in.
  std::snprintf(field, sizeof field, "CarSprite_%02d", stage);
  if (keyed.empty()) {
    plat::Log::Warning(name(), std::string(field) + " has no pictures; the other slots keep theirs");
    return;
  }
  if (int(keyed.size()) < others) {
    plat::Log::Warning(name(), std::string(field) + " has " + std::to_string(keyed.size()) + " pictures for " +
                                   std::to_string(others) + " slots; the pictures repeat");
  }
  // Slots take the shuffled pictures in turn and wrap round: with 3 pictures and 5 other slots the
  // indices are 0, 1, 2, 0, 1. The empty check above keeps the remainder from dividing by zero.
  for (int slot = 1; slot <= others; ++slot) ShowPicture(slot, keyed[(slot - 1) % keyed.size()].second);
}

void M_WheelOfFortune::ShowPicture(int slot, const std::string& carName) {
  // The name is stored even if no picture is found for it, so SlotCars tells which car was meant
  // and not which picture is seen.
  if (slot < int(slotCars_.size())) slotCars_[slot] = carName;
  plat::SpriteRenderer* renderer = slot < int(spriteRenderers.size()) ? spriteRenderers[slot].get() : nullptr;
  if (!renderer || carName.empty()) return;
  plat::SpriteRef picture = car_pictures::Picture(carName);
  if (!picture || !picture->image || picture->image->empty()) return;
  // A picture 512 pixels wide with PictureWidth 2 gets 256 pixels per unit and so spans 2 units.
  // The lower bound of 0.01 keeps a zero width from dividing by zero.
  renderer->sprite = picture->image;
  // Every picture the same width on its segment, whatever its pixel size.
  renderer->pixelsPerUnit = float(picture->image->width) / std::max(PictureWidth, 0.01f);
}

void M_WheelOfFortune::SetWheelAngle(float angle) {
  // The angle is kept apart from the transform because a spin runs over more than one turn: -500
  // and -140 are the same rotation, but the tween has to tell them apart.
  angle_ = angle;
  if (plat::GameObject* disc = SpinT.get()) disc->transform().SetLocalEulerAngles(plat::Vec3(0, 0, angle));
}

float M_WheelOfFortune::WheelAngle() const { return angle_; }

void M_WheelOfFortune::TapToSpin() {
  // A second tap while the wheel turns changes nothing.
  if (!IsActive || spin_.IsActive()) return;
  SetActive(TapToSpinButton, false);
  // Starting both at the same value means the lamps and the vibration wait until the disc enters a
  // segment other than 1.
  segmentCurrent_ = segmentLast_ = 1;
  // Half of a value between -360 and -180, less one full turn, gives a start between -540 and
  // about -450. The disc therefore turns roughly one and a quarter to one and a half times before
  // it settles near 0.
  const float start = float(plat::Random::Range(-360, -180)) * 0.5f - 360.0f;
  // Always within 16 degrees of 0: the wheel stops on slot 0, the car already chosen.
  const float end = float(plat::Random::Range(-16, 16));
  // The tween reads its starting value from angle_, so the start must be in place before the tween
  // is made.
  SetWheelAngle(start);
  spin_ = plat::Tweens()
              .To([this] { return angle_; }, [this](float a) { OnSpinAngle(a); }, end, aniTime)
              .SetTarget(*gameObject())
              .OnComplete([this] { OnSpinEnd(); });
  // A curve set in the scene's fields takes the place of the default ease.
  if (!SpineEase.empty()) {
    spin_.SetEase(SpineEase);
  } else {
    spin_.SetEase(plat::Ease::OutCubic);
  }
}

void M_WheelOfFortune::OnSpinAngle(float angle) {
  SetWheelAngle(angle);
  if (plat::GameObject* pin = PinCont.get()) {
    pin->transform().SetLocalEulerAngles(plat::Vec3(0, 0, wheel_spin::PinAngle(angle)));
  }
  segmentCurrent_ = wheel_spin::Segment(angle);
  // The angle changes on each update but the segment seldom does; leaving here gives one vibration
  // and one relighting per change. A jump across several segments in one update counts as a single
  // change.
  if (segmentCurrent_ == segmentLast_) return;
  VibrationPresets::Pop();
  segmentLast_ = segmentCurrent_;
  const int segment = segmentCurrent_;
  lamps::Apply(LampRow(), {&LampMaterials, &LampActiveMaterials},
               [segment](int j) { return lamps::LitOnSegment(segment, j); }, name());
}

void M_WheelOfFortune::OnSpinEnd() {
  ++spins_;
  AddWheelClaimEffect();
  // LampIE tests this flag before each blink, so it must be set before the blinking starts.
  isLampActive = true;
  StartCoroutine(LampIE());
  // NoThanks is what happens by itself when no ad is ready, so the wheel may begin to close inside
  // this call.
  OfferChoice(ButtonNoThanks.get(), ButtonReSpin.get(), &M_WheelOfFortune::NoThanks);
}

void M_WheelOfFortune::OfferChoice(plat::GameObject* noThanks, plat::GameObject* reSpin,
                                   void (M_WheelOfFortune::*accept)()) {
  // Without a rewarded ad there is no second spin to offer, so the result is accepted at once and
  // the buttons stay hidden. The member pointer lets each form supply its own way of accepting.
  if (!RewardedReady()) {
    (this->*accept)();
    return;
  }
  if (noThanks) noThanks->SetActive(true);
  if (reSpin) reSpin->SetActive(true);
}

const std::vector<plat::Renderer*>& M_WheelOfFortune::LampRow() {
  // Gathered once: the lamps relight at every segment of a spin.
  if (lampRow_.size() != LampMeshRenderers.size()) {
    lampRow_.clear();
    for (const auto& lamp : LampMeshRenderers) lampRow_.push_back(lamp.get());
  }
  return lampRow_;
}

void M_WheelOfFortune::SetAllLamps(bool lit) {
  lamps::SetAll(LampRow(), {&LampMaterials, &LampActiveMaterials}, lit, name());
}

plat::Coroutine M_WheelOfFortune::LampIE() {
  co_await plat::WaitForSeconds(kLampWaitSeconds);
  // Each round lights the row and darkens it again. The flag is read only between rounds, so a
  // close lets the round in progress finish and the row ends dark.
  for (int i = 0; i < kLampBlinkLimit && isLampActive; ++i) {
    SetAllLamps(true);
    co_await plat::WaitForSeconds(kLampBlinkSeconds);
    SetAllLamps(false);
    co_await plat::WaitForSeconds(kLampBlinkSeconds);
  }
  co_await plat::WaitForEndOfFrame{};
}

plat::Coroutine M_WheelOfFortune::HideLevelIE() {
  co_await plat::WaitForSeconds(kHideLevelDelay);
  // The wheel may have been closed during the delay; hiding the level then would leave the game
  // without it.
  if (!IsActive) co_return;
  if (plat::GameObject* level = CurrentLevelObject()) level->SetActive(false);
}

void M_WheelOfFortune::ReSpin() { WatchForRespin(ButtonNoThanks.get(), ButtonReSpin.get()); }

void M_WheelOfFortune::WatchForRespin(plat::GameObject* noThanks, plat::GameObject* reSpin) {
  // The ad's answer can arrive after the wheel or its buttons are gone, so the callback holds
  // references that can be tested and not bare pointers.
  plat::Ref<M_WheelOfFortune> self(this);
  plat::Ref<plat::GameObject> noThanksRef(noThanks), reSpinRef(reSpin);
  plat::AdsService::Instance().ShowRewarded([self, noThanksRef, reSpinRef](bool watched) {
    // An ad that was not watched to the end changes nothing: both buttons stay and the player can
    // choose again.
    if (!watched || !self) return;
    SetActive(noThanksRef, false);
    SetActive(reSpinRef, false);
    if (M_Game* game = M_Game::I()) game->IsRewardedWatched = true;
    // Must be set before the level is rebuilt, since the next opening reads it to decide between
    // showing the tap button and spinning by itself.
    self->IsAutoSpin = true;
    M_Level* m = Levels();
    if (!m) return;
    // The rebuild goes behind the loading overlay and opens the wheel again, spinning by itself.
    m->LastLevelNumber = -1;
    m->CurrentlevelTypeChange();
    m->CreateLevel();
  });
}

void M_WheelOfFortune::NoThanks() {
  // The second test covers a repeated press during the flight, when IsActive is still true because
  // Off runs only at the landing.
  if (!IsActive || flying_) return;
  // HideLevelIE switched the level off behind the wheel; it has to be back before the camera flies
  // to it.
  if (plat::GameObject* level = CurrentLevelObject()) level->SetActive(true);
  // Cleared on acceptance, so the next opening waits for a tap again.
  IsAutoSpin = false;
  SetActive(ButtonNoThanks, false);
  SetActive(ButtonReSpin, false);
  FlyInto(Camera.get(), CameraMultiTarget.get(), WheelOfFortuneCont.get());
}

void M_WheelOfFortune::FlyInto(plat::Camera* camera, ::CameraMultiTarget* framing, plat::GameObject* cont) {
  SetActive(ButtonsBackdrop, false);
  // The framing would go on steering the camera against the flight. It is switched on again once
  // the camera is home, or below if there is no flight.
  if (framing) framing->SetEnabled(false);
  if (cont) {
    plat::Ref<plat::GameObject> contRef(cont);
    plat::DoLocalMove(cont->transform(), plat::Vec3(kSlideAwayX, 0, 0), kSlideAwaySeconds)
        .SetEase(plat::Ease::OutSine)
        .OnComplete([contRef] {
          // Back to the origin after the slide, ready for the next opening.
          if (plat::GameObject* c = contRef.get()) c->transform().SetLocalPosition(plat::Vec3(0));
        });
  }
  // The rig must stand on the game's framing before the camera is attached, because the camera's
  // local pose, from which the flight starts, is measured against it.
  PlaceRigOnGameFraming();
  M_Camera* director = M_Camera::I();
  plat::GameObject* rig = director ? director->CameraT.get() : nullptr;
  if (!camera || !rig) {
    // Nothing to fly: close at once.
    if (framing) framing->SetEnabled(true);
    Off();
    if (M_Audio* audio = M_Audio::I()) audio->VolumeOn();
    return;
  }
  plat::Transform& cam = camera->transform();
  plat::Transform* home = cam.parent();
  // The home pose is local to the old parent and has to be read before the parent changes.
  const plat::Vec3 homePosition = cam.localPosition();
  const plat::Quat homeRotation = cam.localRotation();
  // Keeping the world pose while changing the parent avoids a jump. From here on, moving the local
  // position and rotation to zero brings the camera exactly onto the rig, even while the rig
  // itself moves.
  cam.SetParent(&rig->transform(), true);
  flying_ = true;
  plat::DoLocalMove(cam, plat::Vec3(0), kFlySeconds).SetEase(plat::Ease::OutSine);
  plat::Ref<M_WheelOfFortune> self(this);
  plat::Ref<plat::Camera> cameraRef(camera);
  plat::Ref<::CameraMultiTarget> framingRef(framing);
  plat::Ref<plat::GameObject> homeObject(home ? home->gameObject() : nullptr);
  // The move and the turn last equally long, so this one tween carries the updates and the landing
  // for both.
  plat::DoLocalRotate(cam, plat::Quat(1, 0, 0, 0), kFlySeconds)
      .SetEase(plat::Ease::OutSine)
      .OnUpdate([] { PlaceRigOnGameFraming(); })
      .OnComplete([self, cameraRef, framingRef, homeObject, homePosition, homeRotation] {
        if (!self) return;
        // The wheel is closed first and the camera sent home after that. flying_ falls last, which
        // keeps NoThanks and NoThanksUI shut out until everything is restored.
        self->Off();
        if (plat::Camera* c = cameraRef.get()) {
          c->transform().SetParent(homeObject ? &homeObject->transform() : nullptr, false);
          c->transform().SetLocalPosition(homePosition);
          c->transform().SetLocalRotation(homeRotation);
        }
        if (::CameraMultiTarget* f = framingRef.get()) f->SetEnabled(true);
        self->flying_ = false;
      });
  // Called as the flight starts, not at its landing, so the sound does not wait for the camera.
  if (M_Audio* audio = M_Audio::I()) audio->VolumeOn();
}

void M_WheelOfFortune::HideButtons() {
  for (const auto* button : {&TapToSpinButton, &ButtonReSpin, &ButtonNoThanks, &TapToSpinButtonUI, &ButtonReSpinUI,
                             &ButtonNoThanksUI}) {
    SetActive(*button, false);
  }
}

void M_WheelOfFortune::MuteWhileOpen() {
  // OffIE restores the volume under the same test, so with M_Audio inactive the listener is left
  // alone on both sides.
  if (M_Audio::IsActive()) plat::AudioListener::volume = 0;
}

void M_WheelOfFortune::Off() { StartCoroutine(OffIE()); }

// Closes in two steps: the containers, the backdrop, the mute and the flags at once, the canvas
// after a delay. Both openings stop running coroutines first, which cancels the second step.
plat::Coroutine M_WheelOfFortune::OffIE() {
  for (plat::Camera* camera : {Camera.get(), CameraUI.get()}) {
    if (camera) camera->rect = plat::Rect{0, 0, 1, 1};
  }
  SetActive(WheelOfFortuneCont, false);
  SetActive(WheelUICont, false);
  SetActive(ButtonsBackdrop, false);
  IsActive = false;
  if (M_Audio::IsActive()) plat::AudioListener::volume = 1;
  // Ends the blinking of LampIE at its next round.
  isLampActive = false;
  co_await plat::WaitForSeconds(kCloseCanvasDelay);
  SetActive(MainCanvas, false);
}

void M_WheelOfFortune::AddWheelClaimEffect() {
  plat::GameObject* cont = WheelClaimEffectCont.get();
  if (!cont || WheelClaimEffectPrefab.empty()) return;
  plat::TemplatePtr effect = plat::Resources::Load(WheelClaimEffectPrefab);
  if (!effect) return;
  if (plat::GameObject* o = plat::Resources::Instantiate(*effect, cont)) {
    o->transform().SetLocalPosition(plat::Vec3(0));
    o->transform().SetLocalRotation(plat::Quat(1, 0, 0, 0));
    // Each spin adds a new effect under the container; the timed removal keeps them from piling
    // up.
    o->scene()->Destroy(o, kClaimEffectSeconds);
  }
}

// --- the flat twin ----------------------------------------------------------------------------

void M_WheelOfFortune::OpenAndSpinUI() {
  StopAllCoroutines();
  if (::CameraMultiTarget* framing = CameraMultiTargetUI.get()) framing->PaddingDown = 0;
  // The panel starts far below its resting place and is not moved back here; TapToSpinUI and
  // OnHopsEnd slide it up.
  if (plat::RectTransform* bg = UIBackground.get()) bg->SetAnchoredPosition(uiBackgroundStart_ - plat::Vec2(0, kUiDropBelow));
  MuteWhileOpen();
  SetActive(MainCanvas, true);
  SetActive(ButtonsBackdrop, true);
  HideButtons();
  SetActive(TapToSpinButtonUI, !IsAutoSpin);
  SetActive(WheelUICont, true);
  SetActive(WheelOfFortuneCont, false);

  const std::vector<int> order = OpeningOrder();
  const int level = record::LevelNumber();
  // Finds the first car that has not opened yet: with the order 3, 7, 12 at level 8 the index is
  // 2, and the cards after it are shown as locked.
  activeUIIndex = 0;
  for (int i = 0; i < int(order.size()); ++i) {
    if (level < order[i]) {
      activeUIIndex = i;
      break;
    }
  }
  plat::GameObject* grid = UIGridCont.get();
  const int cards = grid ? int(grid->children().size()) : 0;
  for (int k = 0; k < cards; ++k) {
    const auto& parts = grid->children()[k]->children();
    // A card is read by the order of its children: 0 is the highlight, 1 and 3 are shown while it
    // is locked, and 2 holds the picture in its first child. A card with fewer parts is left as it
    // is.
    if (parts.size() < 4) continue;
    parts[0]->SetActive(false);
    if (k < int(UICarSprites.size()) && !parts[2]->children().empty()) {
      if (auto* picture = parts[2]->children()[0]->GetComponent<plat::UiImage>()) {
        picture->sprite = car_pictures::Picture(UICarSprites[k]);
      }
    }
    const bool locked = k > activeUIIndex;
    parts[1]->SetActive(locked);
    parts[3]->SetActive(locked);
  }
  IsActive = true;
  if (order.empty() || level < order[0]) {
    Off();
    return;
  }
  StartCoroutine(HideCarIE());
  if (IsAutoSpin) Invoke("M_WheelOfFortune.TapToSpinUI", kAutoSpinDelay);
}

void M_WheelOfFortune::ShowCurrentCar(bool show) {
  M_Level* m = Levels();
  plat::GameObject* car = m ? m->CurrentCar.get() : nullptr;
  if (!car) return;
  car->SetActive(show);
  if (auto* controller = car->GetComponent<CarController>()) {
    // The trail is switched by itself because hiding the car's object alone is not relied on to
    // hide it.
    if (plat::GameObject* trail = controller->TruckTrail.get()) trail->SetActive(show);
  }
  if (show) {
    // Physics takes the body back only when the car is shown again.
    if (auto* body = car->GetComponent<plat::Rigidbody>()) body->SetKinematic(false);
  }
}

plat::Coroutine M_WheelOfFortune::HideCarIE() {
  co_await plat::WaitForSeconds(0.5f);
  ShowCurrentCar(false);
  co_await plat::WaitForEndOfFrame{};
  M_Level* m = Levels();
  // The previous car stands in for the hidden one while the cards hop; OnHopsEnd removes it and
  // shows the new car.
  if (plat::GameObject* last = m ? m->LastCar.get() : nullptr) last->SetActive(true);
}

void M_WheelOfFortune::TapToSpinUI() {
  if (!IsActive || spin_.IsActive()) return;
  plat::GameObject* grid = UIGridCont.get();
  const int cards = grid ? int(grid->children().size()) : 0;
  if (cards == 0) {
    plat::Log::Warning(name(), "The flat wheel has no cards; the car is taken as it is");
    NoThanksUI();
    return;
  }
  if (::CameraMultiTarget* framing = CameraMultiTargetUI.get()) framing->PaddingDown = kUiSpinPaddingDown;
  if (plat::RectTransform* bg = UIBackground.get()) {
    // The panel settles a share of the canvas height below its resting place: with the fallback of
    // 1920 that is 0.17 * 1920, about 326.
    const float height = UICanvasRect ? UICanvasRect->rect().height() : 1920.0f;
    plat::DoAnchorPos(*bg, uiBackgroundStart_ + plat::Vec2(0, -kUiLiftShare * height), kUiSlideSeconds)
        .SetEase(plat::Ease::OutSine);
  }
  SetActive(TapToSpinButtonUI, false);

  // Looks up the current car's card by name. If the name is not in the list, the hops land on card
  // 0.
  int chosen = 0;
  const std::string car = CurrentCarName();
  for (int i = 0; i < int(UICarSprites.size()); ++i) {
    if (UICarSprites[i] == car) chosen = i;
  }
  // The hops reach one card past activeUIIndex: with index 2 and 9 cards they range over 0 to 3.
  // The other bound keeps them inside the grid.
  const int highest = std::min(activeUIIndex + 1, cards - 1);
  hops_.clear();
  for (int h = 0; h < kHops; ++h) {
    int k = plat::Random::Range(0, highest + 1);
    // Never the same card twice in a row (unless there is only one to hop to).
    if (!hops_.empty() && k == hops_.back() && highest > 0) k = (k + 1) % (highest + 1);
    hops_.push_back(k);
  }
  // The last entry is the real result, placed after the random ones and held within the grid.
  hops_.push_back(std::min(chosen, cards - 1));
  // No index equals -1, so the first update is sure to highlight a card.
  hopShown_ = -1;

  auto highlight = [grid](int card, bool on) {
    const auto& parts = grid->children()[card]->children();
    if (!parts.empty()) parts[0]->SetActive(on);
  };
  auto hideAll = [grid, cards, highlight] {
    for (int k = 0; k < cards; ++k) highlight(k, false);
  };
  float hop = 0;
  spin_ = plat::Tweens()
              .To([hop] { return hop; }, [this, hideAll, highlight](float v) {
                // The tween counts from 0 to 20 and its whole part picks the hop: 7.4 shows
                // hops_[7]. Only the final value 20 reaches the last entry, the chosen card.
                const int k = std::min(int(v), kHops);
                if (k == hopShown_) return;
                hopShown_ = k;
                hideAll();
                highlight(hops_[k], true);
              }, float(kHops), kHopSeconds)
              .SetEase(plat::Ease::Linear)
              .SetTarget(*gameObject())
              .OnComplete([this, highlight] {
                const int last = hops_.back();
                // Storing the blink in spin_ keeps taps ignored until it ends too. Even whole
                // values light the card and odd ones darken it, so the final 20 leaves it lit.
                spin_ = plat::Tweens()
                            .To([] { return 0.0f; }, [highlight, last](float v) { highlight(last, int(v) % 2 == 0); },
                                float(kHops), kHopBlinkSeconds)
                            .SetEase(plat::Ease::Linear)
                            .SetTarget(*gameObject())
                            .OnComplete([this] { OnHopsEnd(); });
              });
}

void M_WheelOfFortune::OnHopsEnd() {
  ++spins_;
  M_Level* m = Levels();
  // The cars change places before the choice is offered, because OfferChoice may accept at once
  // and start the flight to the current car.
  if (plat::GameObject* last = m ? m->LastCar.get() : nullptr) {
    last->SetActive(false);
    last->scene()->Destroy(last);
  }
  ShowCurrentCar(true);
  OfferChoice(ButtonNoThanksUI.get(), ButtonReSpinUI.get(), &M_WheelOfFortune::NoThanksUI);
  if (plat::RectTransform* bg = UIBackground.get()) {
    plat::DoAnchorPos(*bg, uiBackgroundStart_, kUiSlideSeconds).SetEase(plat::Ease::OutSine);
  }
}

void M_WheelOfFortune::ReSpinUI() { WatchForRespin(ButtonNoThanksUI.get(), ButtonReSpinUI.get()); }

void M_WheelOfFortune::NoThanksUI() {
  if (!IsActive || flying_) return;
  // Unlike NoThanks this does not switch the level back on: the flat form hides only the car, and
  // OnHopsEnd has already shown it.
  IsAutoSpin = false;
  SetActive(ButtonNoThanksUI, false);
  SetActive(ButtonReSpinUI, false);
  // The cards vanish before the flight, so the slide in FlyInto moves a container that is already
  // hidden.
  SetActive(WheelUICont, false);
  FlyInto(CameraUI.get(), CameraMultiTargetUI.get(), WheelUICont.get());
}

// --- fields -----------------------------------------------------------------------------------

void M_WheelOfFortune::Fields(plat::FieldVisitor& f) {
  f("MainCanvas", MainCanvas);
  f("TapToSpinButton", TapToSpinButton);
  f("ButtonReSpin", ButtonReSpin);
  f("ButtonNoThanks", ButtonNoThanks);
  f("ButtonsBackdrop", ButtonsBackdrop);
  f("WheelOfFortuneCont", WheelOfFortuneCont);
  f("SpinT", SpinT);
  f("PinCont", PinCont);
  f("spriteRenderers", spriteRenderers);
  // Built on the first call and kept, so the character pointers handed to the visitor stay valid
  // after it returns. Index 0 gives CarSprite_01, in line with stages that count from 1.
  static const auto names = [] {
    std::array<std::string, kStages> n;
    for (int s = 0; s < kStages; ++s) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "CarSprite_%02d", s + 1);
      n[s] = buf;
    }
    return n;
  }();
  for (int s = 0; s < kStages; ++s) f(names[s].c_str(), CarSprites[s]);
  f("LampMeshRenderers", LampMeshRenderers);
  f("LampMaterials", LampMaterials);
  f("LampActiveMaterials", LampActiveMaterials);
  f("Camera", Camera);
  f("CameraMultiTarget", CameraMultiTarget);
  f("WheelUICont", WheelUICont);
  f("UIGridCont", UIGridCont);
  f("UICarSprites", UICarSprites);
  f("TapToSpinButtonUI", TapToSpinButtonUI);
  f("ButtonReSpinUI", ButtonReSpinUI);
  f("ButtonNoThanksUI", ButtonNoThanksUI);
  f("UIBackground", UIBackground);
  f("UICanvasRect", UICanvasRect);
  f("CameraUI", CameraUI);
  f("CameraMultiTargetUI", CameraMultiTargetUI);
  f("WheelClaimEffectPrefab", WheelClaimEffectPrefab);
  f("WheelClaimEffectCont", WheelClaimEffectCont);
  f("SpineEase", SpineEase);
  f("aniTime", aniTime);
  f("PictureWidth", PictureWidth);
}
