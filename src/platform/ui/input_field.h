#pragma once
// A one-line text field. A click focuses it; while focused, the text typed each frame is
// appended (UTF-8, one code point at a time, up to `characterLimit` code points, digits only
// for integer content), Backspace removes the last code point, Return ends editing and Escape
// ends it with the text it had when it was focused. A press anywhere else also ends editing.
// The content is shown by the `textComponent` label; the `placeholder` graphic shows while the
// text is empty. Every change calls the named handlers with the new text, then `onValueChanged`;
// the end of editing calls its handlers and `onEndEdit`. SetTextWithoutNotify changes silently.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace plat {

class InputField : public Selectable {
  PLAT_COMPONENT(InputField)
 public:
  enum class ContentType { Standard = 0, IntegerNumber = 1 };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // code points; 0 means no limit
  ContentType contentType = ContentType::Standard;
  std::vector<std::string> onValueChangedHandlers;
  std::vector<std::string> onEndEditHandlers;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Both keep only what the field would accept from typing (valid UTF-8, the limit, the
  // content type).
  void SetText(std::string_view value) { Set(value, true); }
  void SetTextWithoutNotify(std::string_view value) { Set(value, false); }

  // Whether the field takes typed text now.
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends editing (raising the end-of-edit notice) when it was focused.
  void DeactivateInputField();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void Fields(FieldVisitor& f) override;

 private:
  void Set(std::string_view value, bool notify);
  void Changed(bool notify);
  void ShowText();
  // Appends what the field accepts of `utf8` to `out`, which holds `count` code points so far.
  void AppendAccepted(std::string& out, int& count, std::string_view utf8) const;
  bool Accepts(char32_t codePoint, const std::string& sofar) const;
  bool PressedElsewhereThisFrame() const;

  std::string text_;
  std::string textAtFocus_;
  bool focused_ = false;
  uint64_t lastPressFrame_ = 0;
};

}  // namespace plat
