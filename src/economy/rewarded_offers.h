#pragma once
// Small interface pieces around rewarded videos and the shop layouts, each acting on its own
// node: the level ending's "+1000 coins for a video" button, the watcher that greys a video
// button while no video is ready, the cross-promotion banner, and three layout switches.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/ui/sprite.h"

namespace plat {
class Button;
class Text;
class UiImage;
class Animator;
}  // namespace plat

class ButtonExtraCoinRVCont : public plat::Component {
  PLAT_COMPONENT(ButtonExtraCoinRVCont)
 public:
  plat::Ref<plat::Text> ExtraCointext;
  plat::Ref<plat::Button> ButtonExtraCoinRV;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void Offer();
  void Watched(bool watched);
  int addedCoinCount = 1000;
};

// On any video button: every 20th frame, after the updates, the button is greyed and switched off
// while no video is ready, and restored when one is.
class RewardedButtonControl : public plat::Component {
  PLAT_COMPONENT(RewardedButtonControl)
 public:
  static constexpr int kEveryFrames = 20;
  // Shown while no video is ready; without one the button's own picture is greyed.
  plat::SpriteRef DisableSprite;

  void Awake() override;
  void LateUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::SpriteRef targetSprite;
  plat::Color targetColor;
  plat::Ref<plat::Button> button;
  plat::Ref<plat::UiImage> image;
  plat::Ref<plat::Animator> animator;
};

class CrossPromoComponent : public plat::Component {
  PLAT_COMPONENT(CrossPromoComponent)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Shows child 0 of its node and hides children 1 and 2 when enabled.
class AB_Shop_Control : public plat::Component {
  PLAT_COMPONENT(AB_Shop_Control)
 public:
  void OnEnable() override;
};

// Hides child 0 and shows child 1 of its node on its first frame.
class ShopABControl : public plat::Component {
  PLAT_COMPONENT(ShopABControl)
 public:
  void Start() override;
};

// Keeps the retry button shown whenever its node is shown or hidden.
class CloseRetryButtonOnBonusLevel : public plat::Component {
  PLAT_COMPONENT(CloseRetryButtonOnBonusLevel)
 public:
  plat::Ref<plat::GameObject> RetryButton;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(plat::FieldVisitor& f) override;
};
