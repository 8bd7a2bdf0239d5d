/*
 * Keeps an on/off state in step with its mark and, inside a group, with the other switches.
 * Run-time changes go through Set, which stores the state, has the group turn the others off,
 * updates the mark and last raises the event. A toggle is on its group's list from enabling until
 * disabling or destruction, so the group acts on registered toggles only.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/handlers.h"

namespace plat {
PLAT_REGISTER_COMPONENT(Toggle);
PLAT_REGISTER_COMPONENT(ToggleGroup);

void Toggle::Awake() {
  Selectable::Awake();
  ShowMark();
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) g->Register(this);
  ShowMark();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  // An inactive toggle only remembers the group here; OnEnable registers it later.
  group_ = Ref<ToggleGroup>(group);
  if (group && isActiveAndEnabled()) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  // Stops repeated events when the state is already the wanted one, as for group members that were
  // off.
  if (isOn_ == on) return;
  // Stored before the group is told, so handlers of the toggles going off already see this one on.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && on && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  ShowMark();
  if (!notify) return;
  RaiseValueChanged(onValueChangedHandlers, onValueChanged, on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  ToggleGroup* g = group_.get();
  // Returns before RaiseClicked, so the click handlers do not run for a refused click either.
  if (isOn_ && g && !g->allowSwitchOff && isActiveAndEnabled()) return;  // the group keeps one on
  RaiseClicked();
  // A click handler may have destroyed this toggle.
  if (!IsAlive()) return;
  SetIsOn(!isOn_);
}

void Toggle::ShowMark() {
  if (Graphic* mark = graphic.get()) mark->tint.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("isOn", isOn_);
  f("graphic", graphic);
  f("group", group_);
  f("onValueChanged", onValueChangedHandlers);
}

void ToggleGroup::Register(Toggle* t) {
  // SetGroup and OnEnable can both register the same toggle; it is listed once.
  for (auto& r : toggles_) {
    if (r.get() == t) return;
  }
  toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also drops references whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  std::vector<Ref<Toggle>> others = toggles_;  // switching may change the list
  for (auto& r : others) {
    Toggle* t = r.get();
    if (!t || t == on) continue;
    if (notify) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::FirstActiveToggle() const {
  for (auto& r : toggles_) {
    if (Toggle* t = r.get(); t && t->isOn()) return t;
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  allowSwitchOff = true;
  std::vector<Ref<Toggle>> all = toggles_;
  for (auto& r : all) {
    if (Toggle* t = r.get()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = keep;
}

void ToggleGroup::Fields(FieldVisitor& f) { f("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::Start() {
  // More than one on (scene data): keep the first; none on and one is required: the first.
  Toggle* first = FirstActiveToggle();
  if (first) {
    NotifyToggleOn(first, false);
  } else if (!allowSwitchOff) {
    for (auto& r : toggles_) {
      if (Toggle* t = r.get()) {
        // Handlers may change toggles_ here; the break ends the iteration before that matters.
        t->SetIsOn(true);
        break;
      }
    }
  }
}

}  // namespace plat
