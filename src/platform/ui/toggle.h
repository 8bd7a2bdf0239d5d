#pragma once
// An on/off switch. A click flips it (a toggle that is on inside a group that must keep one on
// stays on); the change calls the named handlers with the new state as their argument, then
// the code listeners. SetIsOnWithoutNotify changes it silently. The mark graphic shows only
// while it is on.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace plat {

class ToggleGroup;

class Toggle : public Selectable {
  PLAT_COMPONENT(Toggle)
 public:
  Ref<Graphic> graphic;  // the mark
  std::vector<std::string> onValueChangedHandlers;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& f) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowMark();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on (and, unless `allowSwitchOff`, exactly one once started).
class ToggleGroup : public Component {
  PLAT_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  Toggle* FirstActiveToggle() const;
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
  void SetAllTogglesOff(bool notify = true);

  void Start() override;
  void Fields(FieldVisitor& f) override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* on, bool notify);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace plat
