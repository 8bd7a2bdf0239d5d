#pragma once
// Every live instance of a component type, kept from construction to destruction, so the
// renderer and the visibility test walk cameras and renderers without searching the scene.
// Callers filter on isActiveAndEnabled() themselves.
#include <algorithm>
#include <vector>

namespace plat {

template <class T>
class InstanceList {
 public:
  static void Add(T* item) { Items().push_back(item); }
  static void Remove(T* item) {
    auto& v = Items();
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
  }
  static const std::vector<T*>& All() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace plat
