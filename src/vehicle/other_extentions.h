#pragma once
// Showing and hiding the scene object of a component from the screens.
#include "platform/core/object.h"

class OtherExtentions {
 public:
  // Sets the active flag of the component's scene object; a missing component or object is
  // skipped.
  template <class C>
  static void SetActive(C* component, bool value) {
    if (component == nullptr) return;
    auto* owner = component->gameObject();
    if (owner != nullptr) owner->SetActive(value);
  }

  template <class C>
  static void SetActive(const plat::Ref<C>& component, bool value) {
    SetActive(component.get(), value);
  }
};
