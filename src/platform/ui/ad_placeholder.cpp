/*
 * Builds the full-screen panels that simulate a rewarded video, an interstitial and the consent
 * settings, and tells the caller when they end. The presenter creates the root, background, labels
 * and close button, hands the caller's callback to the panel as onClosed, and then runs the first
 * Refresh(). Refresh() turns the unscaled clock into a countdown and updates the labels, while
 * Close() passes the countdown state to Finish(), which removes the panel and runs the callback.
 * finished_ is shared by these paths, so a click and a later teardown together report only once.
 */
#include "platform/ui/ad_placeholder.h"

#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace plat {
PLAT_REGISTER_COMPONENT(AdPlaceholderPanel);

namespace {

constexpr Color kBackdrop{0.04f, 0.04f, 0.07f, 0.97f};
constexpr Color kConsentBackdrop{0.0f, 0.0f, 0.0f, 0.75f};
constexpr Color kVideoArea{0.16f, 0.17f, 0.22f, 1};
constexpr Color kPanel{0.95f, 0.95f, 0.97f, 1};
constexpr Color kButton{0.92f, 0.92f, 0.92f, 1};
constexpr Color kDarkText{0.1f, 0.1f, 0.12f, 1};
constexpr Color kLightText{0.95f, 0.95f, 0.95f, 1};

RectTransform* AddRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 size, Vec2 position) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return rt;
}

// raycastTarget decides whether the image takes presses: true for backgrounds and button faces,
// false for the video area, which is only decoration.
UiImage* AddImage(Scene& scene, const std::string& name, GameObject* parent, Vec2 size, Vec2 position,
                  Color color, bool raycastTarget) {
  auto* image = AddRect(scene, name, parent, size, position)->gameObject()->AddComponent<UiImage>();
  image->color = color;
  image->raycastTarget = raycastTarget;
  return image;
}

Text* AddText(Scene& scene, const std::string& name, GameObject* parent, Vec2 size, Vec2 position,
              int fontSize, Color color, std::string text) {
  auto* label = AddRect(scene, name, parent, size, position)->gameObject()->AddComponent<Text>();
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;  // presses go to the button or the background
  label->SetText(std::move(text));
  return label;
}

// A button with a centred label; the panel's Close() is its click.
Button* AddCloseButton(Scene& scene, AdPlaceholderPanel& panel, const std::string& name,
                       const std::string& labelName, GameObject* parent, Vec2 size, Vec2 position) {
  UiImage* face = AddImage(scene, name, parent, size, position, kButton, true);
  auto* button = face->gameObject()->AddComponent<Button>();
  Text* label = AddText(scene, labelName, face->gameObject(), size, {0, 0}, 56, kDarkText, "Close");
  label->GetComponent<RectTransform>()->Stretch();
  // The click handler holds a Ref and tests it, so a click that arrives once the panel is gone
  // does nothing.
  Ref<AdPlaceholderPanel> owner(&panel);
  button->onClick.Add([owner] {
    if (owner) owner->Close();
  });
  // Refresh() reaches the button and its label through these two refs, so they must be set before
  // the presenter's first Refresh().
  panel.closeButton = Ref<Button>(button);
  panel.closeLabel = Ref<Text>(label);
  return button;
}

}  // namespace

// Recomputes the countdown from the start time instead of summing frame times, so irregular calls
// cause no drift. The clock is unscaled, so slowing or pausing game time does not hold the
// countdown up.
void AdPlaceholderPanel::Refresh() {
  if (finished_) return;
  const double elapsed = Time::unscaledTimeAsDouble() - shownAt;
  const double left = countdownSeconds - elapsed;
  countdownEnded_ = left <= 0;
  // Rounding up keeps 0 for the real end: 4.2 s left shows 5, 0.3 s shows 1. So countdownEnded_
  // cannot flip without the number changing too, and the early return below never skips the update
  // that enables the button.
  const int shown = countdownEnded_ ? 0 : int(std::ceil(left));
  if (shown == secondsLeftShown_) return;  // nothing on screen changes
  secondsLeftShown_ = shown;

  switch (kind) {
    case Kind::Rewarded:
      if (countdownText) {
        countdownText->SetText(countdownEnded_ ? "Reward granted" : "Reward in " + std::to_string(shown) + " s");
      }
      // A rewarded panel can be closed at any moment; the label warns that doing so during the
      // countdown forfeits the reward.
      if (closeLabel) closeLabel->SetText(countdownEnded_ ? "Close \xE2\x80\x94 reward granted" : "Close (no reward)");
      break;
    case Kind::Interstitial:
      if (countdownText) {
        countdownText->SetText(countdownEnded_ ? "" : "You can close in " + std::to_string(shown) + " s");
      }
      if (closeButton) closeButton->SetInteractable(countdownEnded_);
      break;
    case Kind::ConsentSettings:
      break;
  }
}

// Relies on countdownEnded_ as the last Refresh() left it and does not read the clock again. For a
// rewarded panel that flag is the result: closing a 5 s countdown after 3 s reports false.
void AdPlaceholderPanel::Close() {
  if (finished_) return;
  // An interstitial's close button is not interactable until then; this guards direct calls.
  if (kind == Kind::Interstitial && !countdownEnded_) return;
  Finish(countdownEnded_);
}

// finished_ is set first, so a Close(), Refresh() or OnDestroy() reached from the steps below
// returns at once and cannot report again.
void AdPlaceholderPanel::Finish(bool countdownEnded) {
  finished_ = true;
  // Off the screen at once (no second click reaches it), gone at the end of the frame.
  GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  root->SetActive(false);
  if (Scene* scene = root->scene()) scene->Destroy(root);
  // The callback is moved to a local and runs last, when the panel has already been hidden and has
  // let go of it. The explicit nullptr is needed because a moved-from std::function has an
  // unspecified state.
  auto closed = std::move(onClosed);
  onClosed = nullptr;
  if (closed) closed(countdownEnded);
}

// Reports false even if the countdown had already ended, since nobody pressed the close button.
// After Finish() this does nothing.
void AdPlaceholderPanel::OnDestroy() {
  if (finished_) return;
  // Torn down with its scene: the service still hears that the advertisement is over.
  finished_ = true;
  auto closed = std::move(onClosed);
  onClosed = nullptr;
  if (closed) closed(false);
}

// Shared base of all three panels. The root has no parent, which is what Finish() finds by walking
// up. The caller still has to add the widgets, set onClosed and call Refresh().
AdPlaceholderPanel* AdPlaceholderPresenter::CreatePanel(Scene& scene, const std::string& rootName,
                                                        AdPlaceholderPanel::Kind kind, double seconds) {
  GameObject* root = scene.CreateObject(rootName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  // The whole layout shows on any window, landscape or a tall phone: half-way matching cut the
  // title and the close button off a wide window.
  canvas->expand = true;
  scene.DontDestroyOnLoad(root);

  // Takes raycasts over the whole stretched area, so that presses beside the button land here and
  // not on the UI beneath.
  auto* background = AddImage(scene, "AdBackground", root, {0, 0}, {0, 0},
                              kind == AdPlaceholderPanel::Kind::ConsentSettings ? kConsentBackdrop : kBackdrop, true);
  background->GetComponent<RectTransform>()->Stretch();

  auto* panel = root->AddComponent<AdPlaceholderPanel>();
  panel->kind = kind;
  panel->shownAt = Time::unscaledTimeAsDouble();
  panel->countdownSeconds = seconds;
  return panel;
}

// With no current scene, finish runs before this returns; otherwise it runs when the panel ends.
// Callers must cope with both.
void AdPlaceholderPresenter::PresentRewarded(std::function<void(bool watched)> finish) {
  Scene* scene = Scene::Current();
  if (!scene) {
    Log::Error("Ad placeholder: no scene to show a rewarded video in; reported as not watched");
    if (finish) finish(false);
    return;
  }
  AdPlaceholderPanel* panel = CreatePanel(*scene, "AdPlaceholder", AdPlaceholderPanel::Kind::Rewarded, rewardedSeconds);
  GameObject* root = panel->gameObject();
  AddText(*scene, "AdTitle", root, {1000, 160}, {0, 560}, 88, kLightText, "Rewarded video");
  UiImage* video = AddImage(*scene, "AdVideoArea", root, {960, 540}, {0, 100}, kVideoArea, false);
  panel->countdownText = Ref<Text>(AddText(*scene, "AdCountdown", video->gameObject(), {900, 200}, {0, 0}, 72, kLightText, ""));
  AddCloseButton(*scene, *panel, "AdCloseButton", "AdCloseLabel", root, {800, 170}, {0, -520});
  panel->onClosed = [finish = std::move(finish)](bool countdownEnded) {
    if (finish) finish(countdownEnded);
  };
  // Must follow the creation of the labels: Refresh() skips a missing label yet still records the
  // number as shown, so an earlier call would leave the text blank until the next second.
  panel->Refresh();
}

void AdPlaceholderPresenter::PresentInterstitial(std::function<void()> finish) {
  Scene* scene = Scene::Current();
  if (!scene) {
    Log::Error("Ad placeholder: no scene to show an interstitial in; skipped");
    if (finish) finish();
    return;
  }
  AdPlaceholderPanel* panel =
      CreatePanel(*scene, "AdPlaceholder", AdPlaceholderPanel::Kind::Interstitial, interstitialSeconds);
  GameObject* root = panel->gameObject();
  AddText(*scene, "AdTitle", root, {1000, 160}, {0, 560}, 88, kLightText, "Advertisement");
  UiImage* video = AddImage(*scene, "AdVideoArea", root, {960, 540}, {0, 100}, kVideoArea, false);
  panel->countdownText = Ref<Text>(AddText(*scene, "AdCountdown", video->gameObject(), {900, 200}, {0, 0}, 72, kLightText, ""));
  AddCloseButton(*scene, *panel, "AdCloseButton", "AdCloseLabel", root, {800, 170}, {0, -520});
  // The flag is dropped: finish only means that the interstitial is over, also when it was torn
  // down early.
  panel->onClosed = [finish = std::move(finish)](bool) {
    if (finish) finish();
  };
  panel->Refresh();
}

void AdPlaceholderPresenter::PresentConsentSettings(std::function<void()> finish) {
  Scene* scene = Scene::Current();
  if (!scene) {
    Log::Error("Ad placeholder: no scene to show the consent settings in; closed");
    if (finish) finish();
    return;
  }
  // With zero seconds the countdown counts as ended from the first Refresh(), and Close() holds
  // back only interstitials, so this panel can be closed at once.
  AdPlaceholderPanel* panel =
      CreatePanel(*scene, "AdConsentSettings", AdPlaceholderPanel::Kind::ConsentSettings, 0);
  GameObject* root = panel->gameObject();
  UiImage* box = AddImage(*scene, "AdConsentPanel", root, {920, 900}, {0, 0}, kPanel, true);
  GameObject* boxObject = box->gameObject();
  AddText(*scene, "AdConsentTitle", boxObject, {840, 140}, {0, 330}, 72, kDarkText, "Privacy settings");
  Text* body = AddText(*scene, "AdConsentText", boxObject, {800, 360}, {0, 40}, 44, kDarkText,
                       "Choices about personalised advertising are made here. This build only simulates "
                       "the advertising service: nothing is stored or sent.");
  body->alignment = TextAnchor::UpperCenter;
  AddCloseButton(*scene, *panel, "AdConsentClose", "AdConsentCloseLabel", boxObject, {600, 150}, {0, -320});
  panel->onClosed = [finish = std::move(finish)](bool) {
    if (finish) finish();
  };
  panel->Refresh();
}

}  // namespace plat
