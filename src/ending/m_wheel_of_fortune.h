#pragma once
// The wheel of fortune that presents the car of a new level type. A 3-D wheel of car pictures
// in 36-degree segments, seen through its own camera while the level is hidden: the player taps
// to spin, the wheel comes to rest on the car level creation already chose (slot 0), and then
// either takes it (the wheel camera flies into the game camera and play starts) or watches a
// video to respin, which chooses the level type again and rebuilds the level. A flat twin on the
// interface layer (a grid of car cards with a hopping highlight) offers the same choice.
#include <array>
#include <string>
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/curve.h"
#include "platform/render/material.h"
#include "platform/tween/tween.h"

namespace plat {
class Camera;
class Renderer;
class RectTransform;
class SpriteRenderer;
}  // namespace plat
class CameraMultiTarget;

class M_WheelOfFortune : public plat::Component, public ManagerSlot<M_WheelOfFortune> {
  PLAT_COMPONENT(M_WheelOfFortune)
 public:
  static constexpr int kStages = 13;
  static constexpr float kHideLevelDelay = 0.2f;
  static constexpr float kAutoSpinDelay = 1.5f;
  static constexpr float kSlideAwaySeconds = 2.0f;
  static constexpr float kFlySeconds = 1.2f;
  static constexpr float kCloseCanvasDelay = 1.2f;
  static constexpr float kLampWaitSeconds = 2.25f;
  static constexpr float kLampBlinkSeconds = 0.075f;
  static constexpr int kLampBlinkLimit = 1000;

  // The interface layer with the three buttons.
  plat::Ref<plat::GameObject> MainCanvas;
  plat::Ref<plat::GameObject> TapToSpinButton, ButtonReSpin, ButtonNoThanks;
  // The panel behind the buttons and the touch blocker over the game's screens; both go as soon
  // as the car is taken, so the fly-in shows the whole road and the first press drives.
  plat::Ref<plat::GameObject> ButtonsBackdrop;
  // The 3-D wheel: its root, the rotating disc, the pointer.
  plat::Ref<plat::GameObject> WheelOfFortuneCont, SpinT, PinCont;
  // Picture slots; slot k sits at 36 k degrees on the disc, slot 0 under the pointer at rest.
  std::vector<plat::Ref<plat::SpriteRenderer>> spriteRenderers;
  // CarSprite_01 ... CarSprite_13: the cars (template names) each collection stage can give.
  std::array<std::vector<std::string>, kStages> CarSprites;
  std::vector<plat::Ref<plat::Renderer>> LampMeshRenderers;
  // One material per lamp position, off and lit; the best-distance marker's lamps use them too.
  std::vector<plat::MaterialPtr> LampMaterials;
  std::vector<plat::MaterialPtr> LampActiveMaterials;
  plat::Ref<plat::Camera> Camera;
  plat::Ref<::CameraMultiTarget> CameraMultiTarget;

  // The flat twin: the card grid (each card: 0 highlight, 1 lock, 2 frame with the picture as
  // its first child, 3 a second lock mark) and its buttons, camera and framing.
  plat::Ref<plat::GameObject> WheelUICont, UIGridCont;
  std::vector<std::string> UICarSprites;
  plat::Ref<plat::GameObject> TapToSpinButtonUI, ButtonReSpinUI, ButtonNoThanksUI;
  plat::Ref<plat::RectTransform> UIBackground, UICanvasRect;
  plat::Ref<plat::Camera> CameraUI;
  plat::Ref<::CameraMultiTarget> CameraMultiTargetUI;
  int activeUIIndex = 0;

  std::string WheelClaimEffectPrefab;
  plat::Ref<plat::GameObject> WheelClaimEffectCont;
  plat::math::Curve SpineEase;
  float aniTime = 3.5f;
  // Width of a car picture on its segment, in the wheel's units.
  float PictureWidth = 1.4f;

  bool IsActive = false;
  bool IsAutoSpin = false;
  bool isLampActive = false;

  void OpenAndSpin();
  // The cars whose pictures the wheel shows when it opens on a level with this car (the car
  // itself first), so they can be drawn before it opens.
  std::vector<std::string> PicturedCars(const std::string& currentCar) const;
  void OpenAndSpinShop();
  void TapToSpin();
  void ReSpin();
  void NoThanks();
  void Off();
  void OpenAndSpinUI();
  void TapToSpinUI();
  void ReSpinUI();
  void NoThanksUI();
  void AddWheelClaimEffect();

  // For the dump and tests: the wheel's angle, whether a spin or a fly-in is running, the car
  // names on the slots.
  float WheelAngle() const;
  bool IsSpinning() const { return spin_.IsActive(); }
  bool IsFlying() const { return flying_; }
  const std::vector<std::string>& SlotCars() const { return slotCars_; }
  int SpinCount() const { return spins_; }

  void Awake() override;
  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void Open(bool refreshPictures);
  void RefreshPictures();
  void ShowPicture(int slot, const std::string& carName);
  std::vector<int> OpeningOrder() const;
  void SetWheelAngle(float angle);
  void OnSpinAngle(float angle);
  void OnSpinEnd();
  void OnHopsEnd();
  void LightLamps(bool litOnOdd);
  void SetAllLamps(bool lit);
  void OfferChoice(plat::GameObject* noThanks, plat::GameObject* reSpin, void (M_WheelOfFortune::*accept)());
  void WatchForRespin(plat::GameObject* noThanks, plat::GameObject* reSpin);
  void FlyInto(plat::Camera* camera, ::CameraMultiTarget* framing, plat::GameObject* cont);
  void MuteWhileOpen();
  // Both presentations' buttons; each opening shows the ones it needs.
  void HideButtons();
  plat::Coroutine OffIE();
  plat::Coroutine LampIE();
  plat::Coroutine HideLevelIE();
  plat::Coroutine HideCarIE();
  void ShowCurrentCar(bool show);
  const std::vector<plat::Renderer*>& LampRow();

  plat::Tween spin_;
  float angle_ = 0;
  int segmentCurrent_ = 1, segmentLast_ = 1;
  bool flying_ = false;
  int spins_ = 0;
  std::vector<std::string> slotCars_;
  plat::Vec2 uiBackgroundStart_{0};
  std::vector<int> hops_;
  std::vector<plat::Renderer*> lampRow_;
  int hopShown_ = -1;
};
