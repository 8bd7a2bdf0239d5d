#pragma once
// A scene object: name, tag, layer, active flag, a transform, an ordered list of children and the
// components attached to it. Objects are owned by the Scene; hierarchy links are plain pointers.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace plat {

class Component;
class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // This object and every object under it.
  size_t TreeSize() const;
  GameObject* root();
  // Direct child by name, or a '/'-separated path of names.
  GameObject* FindChild(std::string_view path) const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::string_view typeName);
  Component* AddComponentInstance(Component* component);  // takes ownership
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false);
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false);
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false);
  Component* GetComponentByType(std::string_view typeName) const;

  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  bool inScene() const { return inScene_; }

 private:
  friend class Scene;
  friend class Transform;
  void CollectInChildren(std::vector<GameObject*>& out, bool includeInactive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inScene_ = false;
  bool dontDestroyOnLoad_ = false;
  bool pendingDestroy_ = false;
  size_t poolIndex_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  return static_cast<T*>(AddComponentInstance(new T(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  // Component is only declared here; naming it through T defers the lookup to the point of
  // use, where it is complete (GCC accepts the plain form, clang does not).
  using C = std::conditional_t<sizeof(T) != 0, Component, void>;
  for (const auto& c : components_) {
    if (static_cast<const C*>(c.get())->IsAlive()) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) {
  for (GameObject* o = this; o; o = o->parent_) {
    if (!includeInactive && !o->activeInHierarchy_ && o->inScene_) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_ && inScene_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* c : children_) {
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_ && inScene_) return;
  GetComponents<T>(out);
  for (GameObject* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace plat
