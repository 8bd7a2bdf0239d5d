#include "feedback/m_text_feedback.h"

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

void M_TextFeedback::Animate(plat::Text& text, plat::Vec2 placed, bool unscaled) {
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
  plat::DoLocalMove(t, {placed.x + drift, placed.y + 500, 0}, 0.5f)
      .SetEase(Ease::OutSine)
      .SetUnscaled(unscaled)
      .OnComplete([label, made, unscaled] {
        plat::Text* shown = label.get();
        if (!shown) return;
        VibrationPresets::Vibrate20ms();
        plat::Transform& at = shown->transform();
        plat::DoPunchRotation(at, plat::Vec3(5), 0.25f, 10, 1).SetUnscaled(unscaled);
        // Always outward: right of the centre drifts right, left of it left.
        const plat::Vec3 p = at.localPosition();
        const float side = p.x >= 0 ? 300.0f : -300.0f;
        plat::DoLocalMove(at, {p.x + side, p.y + 300, 0}, 1).SetDelay(0.25f).SetEase(Ease::OutSine).SetUnscaled(unscaled);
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
}
