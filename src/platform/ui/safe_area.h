#pragma once
// Keeps an interface rectangle inside the screen's safe area: stretched over its (screen-sized)
// parent, it is inset by Screen::safeInsets() in canvas units, so the labels and buttons it holds
// stay clear of a notch or a gesture bar. With `bleed` it does the opposite: a backdrop or a
// press area inside a safe area reaches out by the same insets and still covers the whole screen.
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {

class SafeArea : public Component {
  PLAT_COMPONENT(SafeArea)
 public:
  bool bleed = false;

  void OnEnable() override { Apply(); }
  // The insets or the canvas scale may change with the window.
  void LateUpdate() override { Apply(); }
  void Apply();
  void Fields(FieldVisitor& f) override { f("bleed", bleed); }
};

}  // namespace plat
