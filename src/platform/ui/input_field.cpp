/*
 * Text from typing, code and scene data passes through one filter, AppendAccepted, which decodes
 * UTF-8, drops what the field refuses and stops at the limit. A change refreshes the label and
 * placeholder before handlers are told. A click or ActivateInputField starts editing, Update
 * applies each frame's keys while focused, and DeactivateInputField ends it and raises the
 * end-of-edit handlers. Handlers can run in the middle of these methods, so focus and liveness are
 * checked again after them.
 */
#include "platform/ui/input_field.h"

#include "platform/core/utf8.h"

#include "platform/core/fields.h"
#include "platform/core/handlers.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace plat {
PLAT_REGISTER_COMPONENT(InputField);

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Reads one code point at `i`, advancing it. Malformed, overlong and surrogate sequences give
// kInvalid and advance one byte, so stray bytes from the platform never reach the label.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    // `minimum` is the smallest code point that needs this length: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kInvalid;
  }
  // The sequence is cut off by the end of the text. Its remaining continuation bytes match no lead
  // pattern, so they are refused one by one.
  if (i + length > s.size()) {
    ++i;
    return kInvalid;
  }
  for (int k = 1; k < length; ++k) {
    unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return kInvalid;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kInvalid;
  }
  i += length;
  return cp;
}

int CountCodePoints(const std::string& s) {
  int n = 0;
  // Continuation bytes (10xxxxxx) are not counted, so a two-byte character adds one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The text only ever holds valid UTF-8, so the last code point starts at the last lead byte.
void RemoveLastCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) return;
  }
}

}  // namespace

bool InputField::Accepts(char32_t cp, const std::string& sofar) const {
  if (cp == kInvalid || cp < 0x20 || cp == 0x7F) return false;  // one line, no control codes
  if (contentType == ContentType::IntegerNumber) {
    if (cp >= '0' && cp <= '9') return true;
    // A minus sign counts only as the first character, so "12-3" becomes "123".
    return cp == '-' && sofar.empty();
  }
  return true;
}

void InputField::AppendAccepted(std::string& out, int& count, std::string_view utf8) const {
  size_t i = 0;
  while (i < utf8.size()) {
    if (characterLimit > 0 && count >= characterLimit) return;
    char32_t cp = NextCodePoint(utf8, i);
    // Refused characters use up none of the limit: with a limit of 3, integer content keeps "123"
    // from "1a23".
    if (!Accepts(cp, out)) continue;
    AppendUtf8(out, cp);
    ++count;
  }
}

void InputField::Set(std::string_view value, bool notify) {
  std::string accepted;
  int count = 0;
  AppendAccepted(accepted, count, value);
  if (accepted == text_) {
    // No handler runs for unchanged text, but the label and placeholder are still refreshed; an
    // empty field being loaded relies on this.
    ShowText();
    return;
  }
  text_ = std::move(accepted);
  Changed(notify);
}

void InputField::Changed(bool notify) {
  ShowText();
  if (!notify) return;
  RaiseValueChanged(onValueChangedHandlers, onValueChanged, text_);
}

void InputField::ShowText() {
  if (Text* label = textComponent.get()) label->SetText(text_);
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // Activating a focused field again must not replace the text that Escape restores.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  textAtFocus_ = text_;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the handlers run, so one that calls this method again returns at once.
  focused_ = false;
  // The loop runs over a copy, so a handler may change the list or destroy the field.
  std::vector<std::string> calls = onEndEditHandlers;
  for (const std::string& name : calls) {
    if (!IsAlive()) return;
    HandlerRegistry::Call(name, {text_}, gameObject());
  }
  if (IsAlive()) onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  lastPressFrame_ = Time::frameCount();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Awake() {
  Selectable::Awake();
  // Text from scene data is held to the same rules as typed text; the label and placeholder
  // show it from the start.
  std::string loaded = std::move(text_);
  // Set compares with text_, so it starts from a known empty value after the move.
  text_.clear();
  Set(loaded, false);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

bool InputField::PressedElsewhereThisFrame() const {
  // A press on this field keeps the focus, even if another finger goes down elsewhere in the same
  // frame.
  if (lastPressFrame_ == Time::frameCount()) return false;
  for (const Finger& f : Input::fingers()) {
    if (f.beganThisFrame && f.isPointer()) return true;
  }
  return false;
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable() || PressedElsewhereThisFrame()) {
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(Key::Escape)) {
    // Restored before editing ends, so the end-of-edit handlers receive the old text.
    SetText(textAtFocus_);
    DeactivateInputField();
    return;
  }
  // Edits gather in a copy, so Backspace and typing in one frame raise one change: "abc" becomes
  // "abd".
  std::string edited = text_;
  if (Input::GetKeyDown(Key::Backspace)) RemoveLastCodePoint(edited);
  int count = CountCodePoints(edited);
  AppendAccepted(edited, count, Input::inputString());
  if (edited != text_) {
    text_ = std::move(edited);
    Changed(true);
  }
  // Return comes last, so text typed in the same frame is included.
  if (focused_ && IsAlive() && Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("text", text_);
  f("textComponent", textComponent);
  f("placeholder", placeholder);
  f("characterLimit", characterLimit);
  f("contentType", contentType);
  f("onValueChanged", onValueChangedHandlers);
  f("onEndEdit", onEndEditHandlers);
}

}  // namespace plat
