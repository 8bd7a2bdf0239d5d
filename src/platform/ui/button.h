#pragma once
// A push button. A click (press and release over it) calls the named handlers bound in scene
// data ("M_Game.GameRetry"), in order, with the button's object as the caller, then the code
// listeners of `onClick`. Presses and releases have their own handlers and events.
// `shortcutKey` ("Space") names a key that clicks the button while it is shown and
// interactable; the interface's event system checks it at the start of every frame.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace plat {

class Button : public Selectable {
  PLAT_COMPONENT(Button)
 public:
  Button() { pressSink = 4; }  // a pressed button sinks, as a physical key would
  std::vector<std::string> onClickHandlers;
  std::vector<std::string> onPointerDownHandlers;
  std::vector<std::string> onPointerUpHandlers;
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;
  std::string shortcutKey;

  // Raises the click as a player's would (nothing when not interactable).
  void Press();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& f) override;

  // Clicks every shown button whose shortcut key went down this frame.
  static void PressShortcuts();

 private:
  void CallHandlers(const std::vector<std::string>& names);
  bool downSent_ = false;  // pair every release event with a press event
  int shortcut_ = 0;       // the parsed shortcutKey (a plat::Key); 0 for none
};

}  // namespace plat
