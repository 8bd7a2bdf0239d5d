#pragma once
// A drop-down list: a caption showing the chosen option and, when clicked, a list of all
// options over the interface (a button per option, named "Item <i>: <option>"; a press outside
// the list closes it). Choosing calls the named handlers with the index, then the code
// listeners. SetValueWithoutNotify changes the choice silently; RefreshShownValue rewrites the
// caption after the options changed.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace plat {

class Dropdown : public Selectable {
  PLAT_COMPONENT(Dropdown)
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  float itemHeight = 60;
  int itemFontSize = 32;
  std::vector<std::string> onValueChangedHandlers;
  Event<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& more);
  // Removes every option; the choice becomes 0 without notice.
  void ClearOptions();

  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  GameObject* listObject() const { return list_.get(); }

  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override { Hide(); }
  void Fields(FieldVisitor& f) override;

 private:
  void Set(int v, bool notify);
  int Clamp(int v) const;
  Ref<GameObject> list_;
  int value_ = 0;
};

}  // namespace plat
