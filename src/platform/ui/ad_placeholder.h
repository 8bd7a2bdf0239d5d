#pragma once
// The windowed game's stand-in for the publisher's advertisements: a full-screen panel drawn on
// top of everything, with a countdown in unscaled seconds (the game may be paused under it) and
// a close button.
//
//   - Rewarded video: the close button works at once; closed before the countdown ends it
//     reports not watched. When the countdown ends its label says the reward is granted and
//     closing reports watched.
//   - Interstitial: the close button takes presses only once the countdown has ended.
//   - Consent settings: a panel with a close button.
//
// Each placeholder is its own root canvas, kept across scene loads while shown and destroyed
// once closed. Its full-screen background is a raycast target, so no press reaches the game
// under it. The `finish` given to a Present call runs exactly once, from the close button's
// click on the main thread (never inside the Present call). A placeholder torn down without a
// click (the whole scene destroyed at shutdown) still finishes, a rewarded video as not watched.
//
// Object names, for scripts and tests:
//   AdPlaceholder (root), AdBackground, AdTitle, AdCountdown, AdCloseButton, AdCloseLabel;
//   consent: AdConsentSettings (root), AdBackground, AdConsentPanel, AdConsentTitle,
//   AdConsentText, AdConsentClose, AdConsentCloseLabel.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ads_service.h"
#include "platform/ui/pointer_handlers.h"

namespace plat {

class Button;
class Scene;
class Text;

// Drives one shown placeholder: its countdown, its close button and its one finish call. It sits
// on the root canvas as a pointer handler, so a press on the background is the interface's (the
// finger is claimed and never counts as a driving finger) and does nothing.
class AdPlaceholderPanel : public Component, public UiPointerHandler {
  PLAT_COMPONENT(AdPlaceholderPanel)
 public:
  enum class Kind { Rewarded, Interstitial, ConsentSettings };

  // Set by the presenter before the first frame.
  Kind kind = Kind::Interstitial;
  double shownAt = 0;          // unscaled time the placeholder appeared
  double countdownSeconds = 0;
  Ref<Text> countdownText;
  Ref<Text> closeLabel;
  Ref<Button> closeButton;
  // Called once with whether the countdown had ended when the player closed it.
  std::function<void(bool countdownEnded)> onClosed;

  bool countdownEnded() const { return countdownEnded_; }
  bool finished() const { return finished_; }
  // Seconds left, rounded up, as shown.
  int secondsLeftShown() const { return secondsLeftShown_; }

  // Brings the countdown, the labels and the close button up to the unscaled clock.
  void Refresh();
  // The close button's click: finishes once and takes the placeholder off the screen.
  void Close();

  void Update() override { Refresh(); }
  void OnDestroy() override;

 private:
  void Finish(bool countdownEnded);

  bool countdownEnded_ = false;
  bool finished_ = false;
  int secondsLeftShown_ = -1;
};

class AdPlaceholderPresenter : public AdPresenter {
 public:
  static constexpr double kRewardedSeconds = 5;
  static constexpr double kInterstitialSeconds = 3;
  // Above every canvas of the game's screens.
  static constexpr int kSortingOrder = 30000;

  double rewardedSeconds = kRewardedSeconds;
  double interstitialSeconds = kInterstitialSeconds;

  void PresentRewarded(std::function<void(bool watched)> finish) override;
  void PresentInterstitial(std::function<void()> finish) override;
  void PresentConsentSettings(std::function<void()> finish) override;

 private:
  // The root canvas, background and panel component of a new placeholder in the current scene
  // (null without one).
  AdPlaceholderPanel* CreatePanel(Scene& scene, const std::string& rootName,
                                  AdPlaceholderPanel::Kind kind, double seconds);
};

}  // namespace plat
