#pragma once
// The car collection's progress screen, shown after each level: the silhouette of the car being
// unlocked, whose bar fills from the previous to the new percentage (one completed level's
// worth), the "unlocked!" percentage, the unlock itself when the bar is full, and the offer to
// add one level's worth at once for a rewarded video. The unlock table CarOpeningOrder also
// tells the level type choice which cars are open.
#include <string>
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"

namespace plat {
class Text;
class UiImage;
}  // namespace plat

class M_Siluet : public plat::Component, public ManagerSlot<M_Siluet> {
  PLAT_COMPONENT(M_Siluet)
 public:
  plat::Ref<plat::Text> RewardedFillFasterPercentText;
  plat::Ref<plat::GameObject> CarSiluetCont;
  std::vector<int> CarOpeningOrder;
  float EndFillAmount = 0;
  plat::Ref<plat::GameObject> FillFasterRewardedNotLoaded;
  plat::Ref<plat::GameObject> FillFasterRewardedLoaded;
  plat::Tween FillAmountImageRewardedPulse;

  void CarSiluetRefresh();
  plat::Coroutine CarSiluetRefreshIE();
  void FillFasterRewardedOpen();
  void FillFasterRewardedCallBack(bool _watched);
  // Orders the silhouettes like the car list (each card gets its car's pictures when shown).
  void CarContRefresh();
  // A new level is being built: a progress screen still animating or about to open its
  // buttons stops, so it cannot switch the screens over the new level; the preview pulse ends.
  void LevelCreated();

  // The unlock table when it can be used (at least three ascending entries), else empty.
  const std::vector<int>& UsableOpeningOrder() const { return usableOrder_; }
  // Whether a car type can be driven: it has a template. The templates are read in the
  // background from the first frame on; a car asked about before its check is done is read now.
  bool CarUsable(int type);
  // The silhouette in progress and its bar, for the dump.
  int ShownSilhouette() const;
  float ShownFill() const;
  float OfferDelta() const { return fillAmountRewardedDelta; }
  bool IsAnimating() const { return animating_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Coroutine FillFasterIE();
  void ButtonsOpen(bool offer);
  void ValidateOrder();
  void CheckCarTemplates();
  plat::Coroutine FinishCarTemplateChecksIE();
  void FinishCarTemplateCheck(size_t check, plat::TemplatePtr result);
  plat::GameObject* Card(int silhouette) const;
  plat::UiImage* Bar(plat::GameObject* card, int child) const;
  void SetFill(plat::GameObject* card, float fill);
  void WritePercent(plat::GameObject* card, float fill);

  float buttonOpepeningTime = 0.1f;
  float beginFillAmount = 0;
  plat::Ref<plat::UiImage> fillAmountImage;
  plat::Ref<plat::UiImage> fillAmountImageRewarded;
  plat::Ref<plat::GameObject> shownCard_;
  float fillAmountRewardedDelta = -1;
  std::vector<int> usableOrder_;
  std::vector<bool> carUsable_;
  // The car templates not yet looked at: the car type, its template's path and its read (none
  // until its turn: they are read one after another).
  struct CarTemplateCheck {
    int type;
    std::string car;
    std::string path;
    std::shared_ptr<plat::LoadRequest> read;
    bool done = false;
  };
  std::vector<CarTemplateCheck> carChecks_;
  bool animating_ = false;
  plat::CoroutineHandle refresh_;
  plat::CoroutineHandle fillFaster_;
};
