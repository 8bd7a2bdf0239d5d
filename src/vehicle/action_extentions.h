#pragma once
// Raising an event only when someone listens.
#include "platform/core/event.h"

class ActionExtentions {
 public:
  template <class... Args, class... Values>
  static void SafeInvoke(plat::Event<Args...>& action, Values&&... values) {
    if (!action.empty()) action.Invoke(std::forward<Values>(values)...);
  }
};
