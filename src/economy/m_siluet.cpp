/*
 * Runs the progress screen on which a car's picture fills up over its shadow, and tells the level
 * code which cars may be used. Awake checks the opening order and hands M_Level its lookups; Start
 * then reads the listed cars' templates in the background, marking those that are absent.
 * CarSiluetRefresh picks the card for the current level number, animates its bar and ends in
 * ButtonsOpen, which may offer a video. A watched video runs FillFasterIE, which extends the same
 * bar by the amount the refresh left in fillAmountRewardedDelta. Both sequences share the shown
 * card and bar, and LevelCreated stops them.
 */
#include "economy/m_siluet.h"

#include "economy/car_pictures.h"
#include "economy/collection_progress.h"
#include "economy/m_car_percent.h"
#include "feedback/m_audio.h"
#include "flow/handler_binding.h"
#include "flow/m_ab.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/services/ads_service.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_tweens.h"
#include "settings/velko_localizer.h"

PLAT_REGISTER_COMPONENT(M_Siluet);

namespace {
const bool kBound = [] {
  BindManagerOperation<M_Siluet>("CarSiluetRefresh", &M_Siluet::CarSiluetRefresh);
  // Both names lead to the method that stops a running refresh before it starts another, so a
  // handler bound to the IE name cannot start a second sequence beside the first.
  BindManagerOperation<M_Siluet>("CarSiluetRefreshIE", &M_Siluet::CarSiluetRefresh);
  BindManagerOperation<M_Siluet>("FillFasterRewardedOpen", &M_Siluet::FillFasterRewardedOpen);
  BindManagerOperation<M_Siluet>("CarContRefresh", &M_Siluet::CarContRefresh);
  BindManagerCall<M_Siluet>("FillFasterRewardedCallBack",
                            [](M_Siluet& m, const plat::HandlerCall& c) { m.FillFasterRewardedCallBack(c.BoolArg(0)); });
  return true;
}();

// Children of a silhouette's card.
constexpr int kShade = 0;
constexpr int kPreviewBar = 1;
constexpr int kBar = 2;
constexpr int kTrack = 3;  // a plain bar under the picture, filled like it
constexpr int kPercentText = 4;
constexpr float kFillSeconds = 1.0f;

// Gives null for a null parent or an index out of range, so calls can be nested and the result
// tested once at the end.
plat::GameObject* Child(plat::GameObject* o, int i) {
  return o && i >= 0 && i < int(o->children().size()) ? o->children()[i] : nullptr;
}

void Show(const plat::Ref<plat::GameObject>& o, bool shown) {
  if (plat::GameObject* g = o.get()) g->SetActive(shown);
}

std::string Unlocked() { return VelkoLocalizer::Localize("unlocked!"); }

// Gives the silhouette's card its car's pictures: the shape in shadow, the picture that the bar
// reveals, and the same picture faint behind it as the video preview.
void DressCard(plat::GameObject* card, const std::string& carName) {
  auto setSprite = [&](int child, const plat::SpriteRef& sprite) {
    plat::GameObject* c = Child(card, child);
    if (plat::UiImage* image = c ? c->GetComponent<plat::UiImage>() : nullptr) image->sprite = sprite;
  };
  setSprite(kShade, car_pictures::Silhouette(carName));
  setSprite(kPreviewBar, car_pictures::Picture(carName));
  setSprite(kBar, car_pictures::Picture(carName));
  // The bars fill from the left: the car's picture is revealed over its shadow.
  auto fillFromLeft = [](plat::GameObject* o) {
    plat::UiImage* image = o ? o->GetComponent<plat::UiImage>() : nullptr;
    if (!image) return;
    image->type = plat::ImageType::Filled;
    image->fillMethod = plat::FillMethod::Horizontal;
    image->fillOrigin = 0;
  };
  fillFromLeft(Child(card, kPreviewBar));
  fillFromLeft(Child(card, kBar));
  // The track itself stays as it is; its first child is the part that fills, the same one SetFill
  // writes to.
  fillFromLeft(Child(Child(card, kTrack), 0));
}

// Tells the level type choice which cars open when, and draws the next car by weight.
void ShareStagesWithLevels() {
  M_Level::carStages.openingOrder = [] {
    M_Siluet* s = M_Siluet::I();
    return s ? s->UsableOpeningOrder() : std::vector<int>{};
  };
  M_Level::carStages.pickForStage = [](int stage) {
    M_CarPercent* p = M_CarPercent::I();
    return p ? p->GetCarTypeNumber(stage) : 0;
  };
  M_Level::carStages.usable = [](int type) {
    M_Siluet* s = M_Siluet::I();
    return !s || s->CarUsable(type);
  };
}
}  // namespace

void M_Siluet::Awake() {
  II = this;
  ValidateOrder();
  ShareStagesWithLevels();
}

void M_Siluet::Start() {
  CheckCarTemplates();
  InvokeAfter(0.5f, [self = plat::Ref<M_Siluet>(this)] {
    if (self) self->CarContRefresh();
  });
}

void M_Siluet::OnDestroy() { FillAmountImageRewardedPulse.Kill(); }

// A stopped coroutine never reaches its own last lines, so the animating flag and the endless
// pulse have to be ended here.
void M_Siluet::LevelCreated() {
  StopCoroutine(refresh_);
  StopCoroutine(fillFaster_);
  FillAmountImageRewardedPulse.Kill();
  animating_ = false;
}

// The order is taken whole or not at all: usableOrder_ is either a copy of CarOpeningOrder or
// empty, and the rest of the class reads only usableOrder_.
void M_Siluet::ValidateOrder() {
  const std::string problem = OpeningOrderProblem(CarOpeningOrder);
  if (problem.empty()) {
    usableOrder_ = CarOpeningOrder;
    return;
  }
  plat::Log::Error(name(), "CarOpeningOrder is not usable (" + problem + "): no car opens and the first car plays");
  usableOrder_.clear();
}

void M_Siluet::CheckCarTemplates() {
  M_Level* level = M_Level::I();
  if (!level) return;
  // Cars count as usable until a read proves otherwise. Car 0 is never checked, and with an order
  // of 4 entries only cars 1 to 4 are.
  carUsable_.assign(level->CarPrefabsStrings.size(), true);
  // Only the cars the collection opens: car j opens at entry j - 1. Reading twenty templates
  // would hold up the game's first frame, so they are read in the background, one after
  // another: twenty reads at once starved the main thread of the frame that started them.
  carChecks_.clear();
  for (int j = 1; j < int(carUsable_.size()) && j <= int(usableOrder_.size()); ++j)
    carChecks_.push_back({j, level->CarPrefabsStrings[j], level->CarTemplateFolder + level->CarPrefabsStrings[j]});
  if (!carChecks_.empty()) StartCoroutine(FinishCarTemplateChecksIE());
}

plat::Coroutine M_Siluet::FinishCarTemplateChecksIE() {
  for (size_t i = 0; i < carChecks_.size(); ++i) {
    if (carChecks_[i].done) continue;
    // CarUsable may finish this same check while the coroutine waits, so the done flag is tested
    // before the read, in the wait and again after it. The entry is reached by index each time,
    // and the list is emptied only after the last check.
    carChecks_[i].read = plat::Resources::LoadAsync(carChecks_[i].path, /*prepareAssets=*/false);
    while (!carChecks_[i].done && !carChecks_[i].read->isDone()) co_await plat::NextFrame{};
    if (!carChecks_[i].done) FinishCarTemplateCheck(i, carChecks_[i].read->result());
  }
  carChecks_.clear();
}

void M_Siluet::FinishCarTemplateCheck(size_t check, plat::TemplatePtr result) {
  CarTemplateCheck& c = carChecks_[check];
  // Marked before anything else, so neither the coroutine nor CarUsable handles the same car
  // twice.
  c.done = true;
  if (result || c.type >= int(carUsable_.size())) return;
  carUsable_[c.type] = false;
  plat::Log::Error(name(), "Car " + c.car + " opens in CarOpeningOrder but has no template " + c.path +
                               "; the first car plays in its place");
}

bool M_Siluet::CarUsable(int type) {
  // Asked before its turn: read now.
  for (size_t i = 0; i < carChecks_.size(); ++i) {
    if (carChecks_[i].type == type && !carChecks_[i].done) FinishCarTemplateCheck(i, plat::Resources::Load(carChecks_[i].path));
  }
  // A negative type is refused, while one past the end of the list passes, as does any other
  // before CheckCarTemplates has filled the list.
  return type >= 0 && (type >= int(carUsable_.size()) || carUsable_[type]);
}

void M_Siluet::CarContRefresh() {
  M_Level* level = M_Level::I();
  plat::GameObject* cont = CarSiluetCont.get();
  if (!level || !cont) return;
  // Puts the child named after car k at position k - 1, so that the silhouette number can serve as
  // a child index. Going upwards keeps the cars already placed at the front undisturbed by later
  // moves.
  for (int k = 1; k < int(level->CarPrefabsStrings.size()); ++k) {
    const std::string& carName = level->CarPrefabsStrings[k];
    for (plat::GameObject* child : cont->children()) {
      if (child->name() != carName) continue;
      // The position is held within the list: with 5 children, car 8 asks for 7 and gets 4. The
      // move reorders the children being walked, so the loop must end right after it.
      child->transform().SetSiblingIndex(std::min(k - 1, int(cont->children().size()) - 1));
      break;
    }
  }
}

plat::GameObject* M_Siluet::Card(int silhouette) const { return Child(Child(CarSiluetCont.get(), silhouette), 0); }

plat::UiImage* M_Siluet::Bar(plat::GameObject* card, int child) const {
  plat::GameObject* c = Child(card, child);
  return c ? c->GetComponent<plat::UiImage>() : nullptr;
}

// Keeps the picture and the plain track at the same fill; a card lacking either one still gets the
// other.
void M_Siluet::SetFill(plat::GameObject* card, float fill) {
  if (plat::UiImage* bar = Bar(card, kBar)) bar->SetFillAmount(fill);
  if (plat::GameObject* track = Child(card, kTrack)) {
    if (plat::UiImage* fillImage = Bar(track, 0)) fillImage->SetFillAmount(fill);
  }
}

void M_Siluet::WritePercent(plat::GameObject* card, float fill) {
  plat::GameObject* label = Child(card, kPercentText);
  if (plat::Text* text = label ? label->GetComponent<plat::Text>() : nullptr) text->SetText(PercentLabel(fill, Unlocked()));
}

// Finds the first active child, which is enough because the refresh hides them all before it shows
// one; -1 means none is shown.
int M_Siluet::ShownSilhouette() const {
  plat::GameObject* cont = CarSiluetCont.get();
  if (!cont) return -1;
  for (int i = 0; i < int(cont->children().size()); ++i) {
    if (cont->children()[i]->activeSelf()) return i;
  }
  return -1;
}

float M_Siluet::ShownFill() const {
  plat::UiImage* bar = fillAmountImage.get();
  return bar ? bar->fillAmount() : 0;
}

// --- the progress screen -----------------------------------------------------------------------

void M_Siluet::CarSiluetRefresh() {
  StopCoroutine(refresh_);
  refresh_ = StartCoroutine(CarSiluetRefreshIE());
}

plat::Coroutine M_Siluet::CarSiluetRefreshIE() {
  if (!M_AB::IsFeatureOn(AB::AdV2)) plat::AdsService::Instance().ShowInterstitial();
  if (plat::GameObject* cont = CarSiluetCont.get()) {
    for (plat::GameObject* c : cont->children()) c->SetActive(false);
  }
  co_await plat::WaitForSeconds(0.5f);
  const std::vector<int>& o = usableOrder_;
  M_Level* level = M_Level::I();
  if (o.empty() || !level) {
    ButtonsOpen(false);
    co_return;
  }
  const int ln = level->LevelNumber();
  plat::GameObject* silhouetteNode = Child(CarSiluetCont.get(), 0);
  // Which silhouette first, then what its bar shows now.
  SiluetProgress p = ComputeSiluetProgress(o, ln, 0, 0.8f);
  silhouetteNode = Child(CarSiluetCont.get(), p.silhouette);
  plat::GameObject* card = Child(silhouetteNode, 0);
  plat::UiImage* bar = Bar(card, kBar);
  // Computed twice because the bar's present fill can be read only once the silhouette is known.
  // The first pass, with a fill of 0, serves to find the card; this one gives the values that are
  // animated.
  p = ComputeSiluetProgress(o, ln, bar ? bar->fillAmount() : 0, plat::Random::Range(0.75f, 0.85f));
  if (!silhouetteNode || !card || !bar) {
    plat::Log::Warning(name(), "No silhouette " + std::to_string(p.silhouette) + " with a card and a bar in CarSiluetCont");
    ButtonsOpen(false);
    co_return;
  }
  // Each car is pictured when its card is first shown (a few milliseconds), not all at start.
  if (!bar->sprite) DressCard(card, silhouetteNode->name());
  silhouetteNode->SetActive(true);
  shownCard_ = card;
  fillAmountImage = bar;
  fillAmountImageRewarded = Bar(card, kPreviewBar);
  if (plat::UiImage* preview = fillAmountImageRewarded.get()) preview->SetFillAmount(0);
  beginFillAmount = p.beginFill;
  EndFillAmount = p.endFill;
  const float k = p.k;
  WritePercent(card, EndFillAmount);

  // The bar fills over one second; the world's sounds go quiet for the result screen.
  animating_ = true;
  SetFill(card, beginFillAmount);
  if (M_Audio* audio = M_Audio::I()) audio->VolumeOff();
  plat::Ref<M_Siluet> self(this);
  plat::Ref<plat::GameObject> cardRef(card);
  // The value is shared because the tween's two functions both use it and may outlive this
  // coroutine, which can be stopped while the bar is filling.
  auto fill = std::make_shared<float>(beginFillAmount);
  plat::Tweens()
      .To([fill] { return *fill; },
          [self, cardRef, fill](float v) {
            *fill = v;
            if (self && cardRef) self->SetFill(cardRef.get(), v);
          },
          EndFillAmount, kFillSeconds)
      .SetEase(plat::Ease::OutSine)
      .SetTarget(*this);
  // The tween runs on the same clock; the pause after it covers the frame it ends in.
  co_await plat::WaitForSeconds(kFillSeconds);
  co_await plat::WaitForSeconds(buttonOpepeningTime);
  animating_ = false;
  // Looked up again through the references, since the card or bar may have gone during the waits
  // and the plain pointers would then dangle.
  card = cardRef.get();
  bar = fillAmountImage.get();
  if (!card || !bar) co_return;
  const float shown = bar->fillAmount();
  if (shown < 0.99f) {
    // The video adds 1 / k and is offered only if the bar would stay below 0.9. With k = 5 and 0.4
    // shown the sum is 0.6, so the delta is 0.2; with k = 4 and 0.7 it is 0.95, so the delta is -1
    // and FillFasterIE will not move the bar.
    const bool offer = 1.0f / k + shown < 0.9f;
    fillAmountRewardedDelta = offer ? 1.0f / k : -1.0f;
    ButtonsOpen(offer);
  } else {
    // The bar counts as full from 0.99, so it is set to exactly 1 before the shadow and the
    // preview are hidden and the picture stands alone.
    SetFill(card, 1);
    if (plat::GameObject* c = Child(card, kShade)) c->SetActive(false);
    if (plat::GameObject* c = Child(card, kPreviewBar)) c->SetActive(false);
    if (plat::GameObject* c = Child(card, kBar)) c->SetActive(true);
    if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(7, 8, -1, -1, -1);
    fillAmountRewardedDelta = -1;
    ButtonsOpen(false);
  }
}

void M_Siluet::ButtonsOpen(bool offer) {
  M_Level* level = M_Level::I();
  const int ln = level ? level->LevelNumber() : 0;
  // Held at 1 or more because it divides below. A span of 3 makes the text read %33, by
  // whole-number division.
  const int b = usableOrder_.empty() ? 1 : std::max(1, LevelSpan(usableOrder_, ln));
  // The offer needs both room in the bar, judged by the caller, and a video that is ready; if
  // either fails, the not-loaded node shows instead.
  const bool withVideo = offer && plat::AdsService::Instance().IsRewardedAvailable();
  Show(FillFasterRewardedLoaded, withVideo);
  Show(FillFasterRewardedNotLoaded, !withVideo);
  if (withVideo) {
    if (plat::Text* t = RewardedFillFasterPercentText.get()) {
      t->SetText(VelkoLocalizer::Localize("Get more") + " %" + std::to_string(100 / b));
    }
    plat::UiImage* preview = fillAmountImageRewarded.get();
    plat::UiImage* bar = fillAmountImage.get();
    if (preview && bar) {
      // An earlier pulse may have left the alpha anywhere up to 0.6, so it starts again from 0.2
      // and the old pulse is ended before a new one can begin.
      preview->color.a = 0.2f;
      FillAmountImageRewardedPulse.Kill();
      plat::Ref<M_Siluet> self(this);
      plat::Ref<plat::UiImage> previewRef(preview);
      // The preview first grows to where the video would bring the bar, for example from 0.4 to
      // 0.6 with a span of 5, and only then starts to pulse. The pulse loops without end, so its
      // handle is kept for Kill.
      plat::DoFillAmount(*preview, 1.0f / b + bar->fillAmount(), 0.25f).OnComplete([self, previewRef] {
        if (!self || !previewRef) return;
        self->FillAmountImageRewardedPulse = plat::DoFade(*previewRef, 0.6f, 0.5f).SetLoops(-1, plat::LoopType::Yoyo);
      });
    }
  }
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(7, 8, 2, -1, -1);
}

// --- the video offer ----------------------------------------------------------------------------

void M_Siluet::FillFasterRewardedOpen() {
  plat::Ref<M_Siluet> self(this);
  // The answer comes back through a callback, by which time this component may be gone; the
  // reference is tested before use.
  plat::AdsService::Instance().ShowRewarded([self](bool watched) {
    if (self) self->FillFasterRewardedCallBack(watched);
  });
}

void M_Siluet::FillFasterRewardedCallBack(bool _watched) {
  if (!_watched) return;
  if (M_Game* game = M_Game::I()) game->IsRewardedWatched = true;
  StopCoroutine(fillFaster_);
  fillFaster_ = StartCoroutine(FillFasterIE());
}

plat::Coroutine M_Siluet::FillFasterIE() {
  Show(FillFasterRewardedLoaded, false);
  Show(FillFasterRewardedNotLoaded, false);
  FillAmountImageRewardedPulse.Kill();
  plat::UiImage* bar = fillAmountImage.get();
  plat::GameObject* card = shownCard_.get();
  if (bar && card && fillAmountRewardedDelta > 0) {
    plat::Ref<M_Siluet> self(this);
    plat::Ref<plat::GameObject> cardRef(card);
    auto fill = std::make_shared<float>(bar->fillAmount());
    // Fixed before the wait, so the closing writes below use the same target as the tween.
    const float fillTarget = bar->fillAmount() + fillAmountRewardedDelta;
    plat::Tweens()
        .To([fill] { return *fill; },
            [self, cardRef, fill](float v) {
              *fill = v;
              if (!self || !cardRef) return;
              self->SetFill(cardRef.get(), v);
              self->WritePercent(cardRef.get(), v);
            },
            fillTarget, kFillSeconds)
        .SetEase(plat::Ease::OutSine)
        .SetTarget(*this);
    co_await plat::WaitForSeconds(kFillSeconds);
    if (plat::GameObject* c = cardRef.get()) {
      // The wait may end a frame before the tween's last step, so the exact end value is written
      // to the bar and the label.
      SetFill(c, fillTarget);
      WritePercent(c, fillTarget);
    }
  }
  // The video counts as one level of progress.
  if (M_Level* level = M_Level::I()) level->SetLevelNumber(level->LevelNumber() + 1);
  // The gain is used up: another callback before the next refresh would find no positive delta and
  // leave the bar alone.
  fillAmountRewardedDelta = -1;
  ButtonsOpen(false);
}

// The shown card and its bars are not listed, because the refresh sets them each time it shows a
// card.
void M_Siluet::Fields(plat::FieldVisitor& f) {
  f("RewardedFillFasterPercentText", RewardedFillFasterPercentText);
  f("CarSiluetCont", CarSiluetCont);
  f("buttonOpepeningTime", buttonOpepeningTime);
  f("CarOpeningOrder", CarOpeningOrder);
  f("FillFasterRewardedNotLoaded", FillFasterRewardedNotLoaded);
  f("FillFasterRewardedLoaded", FillFasterRewardedLoaded);
}
