/*
 * Turns events of the game into short vibrations and keeps the player's vibration switch in the
 * preference store. Callers name an occasion, such as a light impact or a collision, and the
 * method picks the VibrationPresets pulse for it. Calls come from the shared Selectable click
 * event or from named handlers that go through the cached scene instance. Awake settles the stored
 * setting first, so that Start can show it on the button.
 */
#include "feedback/m_haptic.h"

#include <cmath>

#include "feedback/toggle_looks.h"
#include "feedback/vibration_presets.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/haptics.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/selectable.h"

PLAT_REGISTER_COMPONENT(M_Haptic);

plat::Ref<M_Haptic> M_Haptic::II;

namespace {

// The member pointer lets one function serve the handlers without arguments; CollisionHaptic needs
// a value and does its own lookup.
void WithHaptic(const char* operation, void (M_Haptic::*call)()) {
  if (M_Haptic* haptic = M_Haptic::I()) {
    (haptic->*call)();
  } else {
    plat::Log::Warning(std::string("M_Haptic.") + operation + ": no M_Haptic in the scene");
  }
}

const bool kHandlersRegistered = [] {
  using plat::HandlerCall;
  using plat::HandlerRegistry;
  HandlerRegistry::Register("M_Haptic.HapticToogle", [](const HandlerCall&) { WithHaptic("HapticToogle", &M_Haptic::HapticToogle); });
  HandlerRegistry::Register("M_Haptic.ButtonClick", [](const HandlerCall&) { WithHaptic("ButtonClick", &M_Haptic::ButtonClick); });
  HandlerRegistry::Register("M_Haptic.ImpactFeedbackLight",
                            [](const HandlerCall&) { WithHaptic("ImpactFeedbackLight", &M_Haptic::ImpactFeedbackLight); });
  HandlerRegistry::Register("M_Haptic.ImpactFeedbackHeavy",
                            [](const HandlerCall&) { WithHaptic("ImpactFeedbackHeavy", &M_Haptic::ImpactFeedbackHeavy); });
  HandlerRegistry::Register("M_Haptic.NotificationError",
                            [](const HandlerCall&) { WithHaptic("NotificationError", &M_Haptic::NotificationError); });
  HandlerRegistry::Register("M_Haptic.CollisionHaptic", [](const HandlerCall& call) {
    if (M_Haptic* haptic = M_Haptic::I()) {
      // NaN stands for a missing argument, since 0 would count as a real volume and give a pop.
      haptic->CollisionHaptic(call.FloatArg(0, std::nanf("")));
    } else {
      plat::Log::Warning("M_Haptic.CollisionHaptic: no M_Haptic in the scene");
    }
  });
  return true;
}();

}  // namespace

M_Haptic* M_Haptic::I() {
  if (!II) {
    plat::Scene* scene = plat::Scene::Current();
    plat::GameObject* object = scene ? scene->Find(kObjectName) : nullptr;
    II = object ? object->GetComponent<M_Haptic>() : nullptr;
  }
  return II.get();
}

bool M_Haptic::IsActive() { return VibrationPresets::IsOn(); }

void M_Haptic::SetIsActive(bool on) { plat::PrefStore::Instance().SetInt(VibrationPresets::kHapticKey, on ? 1 : 0); }

void M_Haptic::Awake() {
  plat::Haptics::Instance().Initialise();
  // Every control of the interface gives its pop, whoever built its screen.
  clickListener_ = plat::Selectable::clicked.Add([this](plat::Selectable&) { ButtonClick(); });
  // A player who never touched the switch starts with vibration off, although reads default to on.
  plat::PrefStore& prefs = plat::PrefStore::Instance();
  // A plain read cannot tell that the key is absent, because its default of 1 looks like a stored
  // 1.
  if (!prefs.HasKey(VibrationPresets::kHapticKey)) {
    prefs.SetInt(VibrationPresets::kHapticKey, 0);
    // The value just written needs no check. The click listener has to be added before this exit,
    // or a first run would have no click vibration calls.
    return;
  }
  // A damaged or hand-edited value already reads as off; store it as off so the switch and its
  // look agree from here on.
  const int stored = prefs.GetInt(VibrationPresets::kHapticKey, 1);
  if (stored != 0 && stored != 1) {
    plat::Log::Warning(gameObject()->name(), "stored HAPTIC " + std::to_string(stored) + " is neither 0 nor 1: vibration off");
    prefs.SetInt(VibrationPresets::kHapticKey, 0);
  }
}

void M_Haptic::OnDestroy() {
  // The listener captures this; left registered, a later click would call into a destroyed object.
  if (clickListener_) plat::Selectable::clicked.Remove(clickListener_);
  clickListener_ = 0;
}

void M_Haptic::Start() {
  if (HapticButtonTransform) UIRefresh();
}

void M_Haptic::HapticToogle() {
  plat::PrefStore& prefs = plat::PrefStore::Instance();
  // A stored 1 becomes 0 and a stored 0 becomes 1, written before UIRefresh reads the store again.
  prefs.SetInt(VibrationPresets::kHapticKey, prefs.GetInt(VibrationPresets::kHapticKey, 1) == 1 ? 0 : 1);
  UIRefresh();
}

void M_Haptic::ButtonClick() { VibrationPresets::Pop(); }
void M_Haptic::ImpactFeedbackLight() { VibrationPresets::Pop(); }
void M_Haptic::ImpactFeedbackHeavy() { VibrationPresets::Vibrate20ms(); }
void M_Haptic::NotificationError() { VibrationPresets::Vibrate50ms(); }

void M_Haptic::CollisionHaptic(float volume) {
  // Comparisons with NaN are false, so without this line it would fall through to the 50 ms
  // vibration.
  if (std::isnan(volume)) return;
  // The limits are inclusive and tested in rising order: 0.25 gives 20 ms, 0.3 gives 30 ms and 0.6
  // gives 50 ms. Zero and negative volumes give the pop.
  if (volume <= 0.1f) {
    VibrationPresets::Pop();
  } else if (volume <= 0.25f) {
    VibrationPresets::Vibrate20ms();
  } else if (volume <= 0.5f) {
    VibrationPresets::Vibrate30ms();
  } else {
    VibrationPresets::Vibrate50ms();
  }
}

void M_Haptic::UIRefresh() {
  plat::GameObject* button = HapticButtonTransform.get();
  if (!button) return;  // scenes without the toggle
  ShowToggleLook(*button, plat::PrefStore::Instance().GetInt(VibrationPresets::kHapticKey, 1) == 1);
}

void M_Haptic::Fields(plat::FieldVisitor& f) { f("HapticButtonTransform", HapticButtonTransform); }
