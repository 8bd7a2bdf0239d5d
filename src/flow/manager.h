#pragma once
// The class-wide accessor every manager offers: I() returns the cached instance in the slot II
// and, when the slot is empty or its object was destroyed, finds the scene object that bears the
// class's name, takes its component and caches it. Managers that register themselves at
// creation write the slot directly.
#include "platform/core/component.h"
#include "platform/core/scene.h"

template <class T>
class ManagerSlot {
 public:
  static T* I() {
    if (T* cached = II.get()) return cached;
    plat::Scene* scene = plat::Scene::Current();
    if (!scene) return nullptr;
    plat::GameObject* object = scene->Find(T::kTypeName);
    T* found = object ? object->template GetComponent<T>() : nullptr;
    II = plat::Ref<T>(found);
    return found;
  }
  static inline plat::Ref<T> II;
};
