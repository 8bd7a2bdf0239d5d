#include "feedback/m_text_feedback.h"

#include <algorithm>
#include <cmath>

#include "cameras/m_camera.h"
#include "feedback/vibration_presets.h"
#include "flow/handler_binding.h"
#include "flow/m_level.h"
#include "flow/m_prefabs.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/random_stream.h"
#include "platform/core/scene.h"
#include "platform/math/rotation.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "settings/velko_localizer.h"

PLAT_REGISTER_COMPONENT(M_TextFeedback);

const std::vector<std::string> M_TextFeedback::kBonusLevelWords = {"Perfect Shift!", "Bullseye!", "Bold!",
                                                                    "Amazing!",       "Wow!",      "Great timing!"};
const std::vector<std::string> M_TextFeedback::kRoadWords = {"Perfect!", "Smooth!", "Near miss!", "Confident!",
                                                             "Bold!",    "Amazing!", "Wow!",      "Nice!"};

namespace {
constexpr float kArrivalPunchDegrees = 5;

const bool kBound = [] {
  BindManagerCall<M_TextFeedback>("Create", [](M_TextFeedback& m, const plat::HandlerCall&) { m.Create(); });
  BindManagerCall<M_TextFeedback>("CreateBonusLevelFeedback",
                                  [](M_TextFeedback& m, const plat::HandlerCall&) { m.CreateBonusLevelFeedback(); });
  return true;
}();

std::vector<std::string> Translated(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (const std::string& k : keys) out.push_back(VelkoLocalizer::Localize(k));
  return out;
}
}  // namespace

void M_TextFeedback::Awake() {
  II = plat::Ref<M_TextFeedback>(this);
  // The localizer, first in the scene, has loaded the dictionary by now.
  positiveBonusLevelText_ = Translated(kBonusLevelWords);
  positiveText_ = Translated(kRoadWords);
  // The words are drawn apart from the simulation's source, so praising never changes a run.
  dice_.Seed(plat::Random::seed() * 31 + 7);
}

plat::Text* M_TextFeedback::MakeText(const std::vector<std::string>& words) {
  M_Prefabs* prefabs = M_Prefabs::I();
  plat::TemplatePtr t = prefabs ? M_Prefabs::Get(prefabs->TextFeedbackPrefab) : nullptr;
  plat::GameObject* parent = TextFeedbackCont.get();
  if (!t || !parent) {
    plat::Log::Warning(gameObject()->name(), "no praise text template or container: praise not shown");
    return nullptr;
  }
  plat::GameObject* object = plat::Resources::Instantiate(*t, parent);
  plat::Text* text = object ? object->GetComponentInChildren<plat::Text>(true) : nullptr;
  if (!text) {
    plat::Log::Warning(gameObject()->name(), "the praise text template has no text label");
    return nullptr;
  }
  if (!words.empty()) text->SetText(words[size_t(dice_.Range(0, int(words.size())))]);
  ++praisesShown_;
  // One word at a time: taps come faster than a word fades, and the new word rises to where
  // the last one still shows, so both would be unreadable.
  if (plat::GameObject* last = lastWord_.get()) last->SetActive(false);
  lastWord_ = plat::Ref<plat::GameObject>(object);
  return text;
}

plat::Vec2 M_TextFeedback::CarPlace() const {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  M_Camera* director = M_Camera::I();
  plat::GameObject* eye = director ? director->CameraT.get() : nullptr;
  plat::Camera* camera = eye ? eye->GetComponent<plat::Camera>() : nullptr;
  if (!camera) camera = plat::Camera::main();
  if (!car || !camera) return {0, 0};
  // Screen pixels (bottom-left origin) to canvas units from the canvas centre.
  const plat::Vec3 screen = camera->WorldToScreenPoint(car->transform().position());
  plat::Canvas* canvas = CanvasRectTransform ? CanvasRectTransform->gameObject()->GetComponent<plat::Canvas>() : nullptr;
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  return {(screen.x - camera->pixelWidth() * 0.5f) / scale, (screen.y - camera->pixelHeight() * 0.5f) / scale};
}

plat::Vec2 M_TextFeedback::BonusPlace() const {
  // Centred across, at 55 % of the height from the bottom: 5 % of the canvas above its centre.
  const float height = CanvasRectTransform ? CanvasRectTransform->rect().height() : 0.0f;
  return {0, 0.05f * height};
}

plat::Text* M_TextFeedback::Create() {
  plat::Text* text = MakeText(positiveText_);
  if (text) Animate(*text, CarPlace(), false);
  return text;
}

plat::Text* M_TextFeedback::CreateBonusLevelFeedback() {
  plat::Text* text = MakeText(positiveBonusLevelText_);
  if (text) Animate(*text, BonusPlace(), true);
  return text;
}

plat::Vec2 M_TextFeedback::Room::Clamp(plat::Vec2 p) const {
  return {std::clamp(p.x, min.x, std::max(min.x, max.x)), std::clamp(p.y, min.y, std::max(min.y, max.y))};
}

M_TextFeedback::Room M_TextFeedback::FitIntoArea(plat::Text& text) const {
  Room room;
  const plat::RectTransform* area = PraiseArea.get();
  const plat::GameObject* cont = TextFeedbackCont.get();
  const plat::RectTransform* contRect = cont ? cont->GetComponent<plat::RectTransform>() : nullptr;
  plat::RectTransform* own = text.GetComponent<plat::RectTransform>();
  if (!area || !contRect || !own) return room;
  const plat::UiRect a = area->screenRect(), c = contRect->screenRect();
  const float units = contRect->rect().width();
  const float scale = units > 0 ? c.width / units : 0.0f;  // screen pixels per unit
  if (scale <= 0) return room;
  // The area in the container's units from its centre, y up.
  const plat::Vec2 centre(c.x + c.width * 0.5f, c.y + c.height * 0.5f);
  const plat::Vec2 lo((a.x - centre.x) / scale, (centre.y - (a.y + a.height)) / scale);
  const plat::Vec2 hi((a.x + a.width - centre.x) / scale, (centre.y - a.y) / scale);
  // One line as wide as the word, no wider than the area: a long translation shrinks.
  const plat::Vec2 word = text.PreferredSize();
  const plat::Vec2 size(std::min(word.x, hi.x - lo.x), std::min(word.y, hi.y - lo.y));
  text.bestFit = true;
  text.maxSize = text.fontSize;
  text.minSize = std::min(text.minSize, text.fontSize);
  own->sizeDelta = size;
  // The punch on arrival turns the word a little: its box grows by what the turn sweeps.
  const float turn = kArrivalPunchDegrees * 3.14159265f / 180.0f;
  const plat::Vec2 swept(size.x * std::cos(turn) + size.y * std::sin(turn),
                         size.x * std::sin(turn) + size.y * std::cos(turn));
  room.min = lo + swept * 0.5f;
  room.max = hi - swept * 0.5f;
  return room;
}

void M_TextFeedback::Animate(plat::Text& text, plat::Vec2 placed, bool unscaled) {
  // Every place the word passes is kept inside the praise area, so it shows whole, clear of the
  // top bar's buttons, on any screen shape; where the area is small the moves get shorter.
  const Room room = FitIntoArea(text);
  placed = room.Clamp(placed);
  plat::Transform& t = text.transform();
  t.SetLocalPosition({placed.x, placed.y, 0});
  t.SetLocalScale(plat::Vec3(0));
  t.SetLocalRotation(plat::math::FromEuler(0, 0, dice_.Range(0.0f, 360.0f)));
  using plat::Ease;
  plat::DoLocalRotate(t, plat::Vec3(0), 0.25f, plat::RotateMode::Shortest).SetEase(Ease::OutBounce).SetUnscaled(unscaled);
  plat::DoScale(t, plat::Vec3(1), 0.25f).SetEase(Ease::OutBounce).SetUnscaled(unscaled);
  const float drift = float(dice_.Range(-100, 100));
  plat::Ref<plat::Text> label(&text);
  plat::Ref<plat::GameObject> made(MadeObject(text));
  const plat::Vec2 risen = room.Clamp({placed.x + drift, placed.y + 500});
  plat::DoLocalMove(t, {risen.x, risen.y, 0}, 0.5f)
      .SetEase(Ease::OutSine)
      .SetUnscaled(unscaled)
      .OnComplete([label, made, unscaled, room] {
        plat::Text* shown = label.get();
        if (!shown) return;
        VibrationPresets::Vibrate20ms();
        plat::Transform& at = shown->transform();
        plat::DoPunchRotation(at, plat::Vec3(kArrivalPunchDegrees), 0.25f, 10, 1).SetUnscaled(unscaled);
        // Always outward: right of the centre drifts right, left of it left.
        const plat::Vec3 p = at.localPosition();
        const float side = p.x >= 0 ? 300.0f : -300.0f;
        const plat::Vec2 away = room.Clamp({p.x + side, p.y + 300});
        plat::DoLocalMove(at, {away.x, away.y, 0}, 1).SetDelay(0.25f).SetEase(Ease::OutSine).SetUnscaled(unscaled);
        plat::DoColor(*shown, plat::Color{1, 1, 1, 0}, 0.75f)
            .SetDelay(0.5f)
            .SetEase(Ease::OutSine)
            .SetUnscaled(unscaled)
            .OnComplete([made] {
              // Faded words are gone from view: they go a moment later, so long play does not
              // pile up thousands of invisible labels.
              if (plat::GameObject* object = made.get()) object->scene()->Destroy(object, kFadedWordSeconds);
            });
      });
}

plat::GameObject* M_TextFeedback::MadeObject(plat::Text& text) const {
  // A word is made from the template under the container: its root goes, not just its label.
  plat::GameObject* object = text.gameObject();
  const plat::GameObject* cont = TextFeedbackCont.get();
  for (plat::GameObject* up = object; up; up = up->parent()) {
    if (up->parent() == cont) return up;
  }
  return object;
}

void M_TextFeedback::Fields(plat::FieldVisitor& f) {
  f("TextFeedbackCont", TextFeedbackCont);
  f("CanvasRectTransform", CanvasRectTransform);
  f("PraiseArea", PraiseArea);
}
