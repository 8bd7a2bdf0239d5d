/*
 * Offers coins for a rewarded video, greys video buttons while no video is ready, and switches
 * banners and child nodes when a node is enabled, disabled or started. The coin offer runs as a
 * small cycle: enabling it checks for a video and wires the button, a click shows the video, and
 * the result either pays and hides the button or makes the offer again. The greying watcher polls
 * the same readiness check, and the components share no other state.
 */
#include "economy/rewarded_offers.h"

#include "economy/m_coin.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/services/ads_service.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

PLAT_REGISTER_COMPONENT(ButtonExtraCoinRVCont);
PLAT_REGISTER_COMPONENT(RewardedButtonControl);
PLAT_REGISTER_COMPONENT(CrossPromoComponent);
PLAT_REGISTER_COMPONENT(AB_Shop_Control);
PLAT_REGISTER_COMPONENT(ShopABControl);
PLAT_REGISTER_COMPONENT(CloseRetryButtonOnBonusLevel);

namespace {
bool VideoReady() { return plat::AdsService::Instance().IsRewardedAvailable(); }

// A null node or an index past the last child is skipped, so a layout with fewer children is left
// as it is.
void ShowChild(plat::GameObject* o, size_t i, bool shown) {
  if (o && i < o->children().size()) o->children()[i]->SetActive(shown);
}

// The grey a video button turns while no video is ready.
plat::Color Greyed(const plat::Color& c) {
  // The weights add up to 1, so white gives 1.0 and then 0.7 in each channel; pure red gives 0.3
  // and then 0.21. Alpha is kept, so a faded button stays equally faded.
  const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {grey * 0.7f, grey * 0.7f, grey * 0.7f, c.a};
}
}  // namespace

// --- the level ending's extra coins -------------------------------------------------------------

void ButtonExtraCoinRVCont::OnEnable() { Offer(); }

void ButtonExtraCoinRVCont::Offer() {
  if (plat::Text* t = ExtraCointext.get()) t->SetText("+" + std::to_string(addedCoinCount));
  plat::Button* button = ButtonExtraCoinRV.get();
  if (!button) return;
  // Checked when the screen opens (and after a closed video), not while it stays open.
  if (!VideoReady()) {
    button->gameObject()->SetActive(false);
    return;
  }
  button->gameObject()->SetActive(true);
  // This runs again after each enabling and each closed video; without the clearing, listeners
  // would pile up and one click would ask for several videos.
  button->onClick.Clear();
  // The reference is tested at the click and again when the video ends, because the component can
  // be destroyed while the video plays.
  plat::Ref<ButtonExtraCoinRVCont> self(this);
  button->onClick.Add([self] {
    if (!self) return;
    plat::AdsService::Instance().ShowRewarded([self](bool watched) {
      if (self) self->Watched(watched);
    });
  });
}

void ButtonExtraCoinRVCont::OnDisable() {
  if (plat::Button* button = ButtonExtraCoinRV.get()) button->onClick.Clear();
}

// A video closed early goes back through Offer, which hides the button if no further video is
// ready. A watched one pays and hides the button until the next enabling.
void ButtonExtraCoinRVCont::Watched(bool watched) {
  if (!watched) {
    Offer();
    return;
  }
  if (M_Coin* coin = M_Coin::I()) coin->AddExtraCoinRVIE(addedCoinCount);
  if (plat::Button* button = ButtonExtraCoinRV.get()) button->gameObject()->SetActive(false);
}

void ButtonExtraCoinRVCont::Fields(plat::FieldVisitor& f) {
  f("ExtraCointext", ExtraCointext);
  f("ButtonExtraCoinRV", ButtonExtraCoinRV);
}

// --- greyed video buttons ---------------------------------------------------------------------------

void RewardedButtonControl::Awake() {
  button = gameObject()->GetComponent<plat::Button>();
  image = gameObject()->GetComponent<plat::UiImage>();
  animator = gameObject()->GetComponent<plat::Animator>();
  if (plat::UiImage* i = image.get()) {
    // The normal look is taken once, before any greying, and is what the button returns to when a
    // video is ready.
    targetSprite = i->sprite;
    targetColor = i->color;
  }
}

void RewardedButtonControl::LateUpdate() {
  if (plat::Time::frameCount() % kEveryFrames != 0) return;
  plat::Button* b = button.get();
  if (!b) return;
  const bool ready = VideoReady();
  plat::UiImage* i = image.get();
  // The button's own interactable flag serves as the memory of the last state, so the look changes
  // only on a switch between ready and not ready.
  if (!ready && b->interactable) {
    if (i) {
      if (DisableSprite) {
        i->sprite = DisableSprite;
      } else {
        // Computed from the remembered colour and not the current one, so repeated greying never
        // darkens the button further.
        i->color = Greyed(targetColor);
      }
    }
    b->SetInteractable(false);
    if (plat::Animator* a = animator.get()) {
      // The animator may stop in the middle of a scaling motion, so the scale is set back to 1
      // after it is switched off.
      a->SetEnabled(false);
      transform().SetLocalScale({1, 1, 1});
    }
  } else if (ready && !b->interactable) {
    if (i) {
      i->sprite = targetSprite;
      i->color = targetColor;
    }
    b->SetInteractable(true);
    if (plat::Animator* a = animator.get()) a->SetEnabled(true);
  }
}

void RewardedButtonControl::Fields(plat::FieldVisitor& f) { f("DisableSprite", DisableSprite); }

// --- cross-promotion and layout switches -----------------------------------------------------------

void CrossPromoComponent::OnEnable() { plat::AdsService::Instance().ShowCrossPromo(); }
void CrossPromoComponent::OnDisable() { plat::AdsService::Instance().HideCrossPromo(); }

void AB_Shop_Control::OnEnable() {
  ShowChild(gameObject(), 0, true);
  ShowChild(gameObject(), 1, false);
  ShowChild(gameObject(), 2, false);
}

void ShopABControl::Start() {
  ShowChild(gameObject(), 0, false);
  ShowChild(gameObject(), 1, true);
}

void CloseRetryButtonOnBonusLevel::OnEnable() {
  if (plat::GameObject* b = RetryButton.get()) b->SetActive(true);
}
void CloseRetryButtonOnBonusLevel::OnDisable() {
  if (plat::GameObject* b = RetryButton.get()) b->SetActive(true);
}
void CloseRetryButtonOnBonusLevel::Fields(plat::FieldVisitor& f) { f("RetryButton", RetryButton); }
