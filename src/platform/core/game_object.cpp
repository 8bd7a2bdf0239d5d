/*
 * Carries out activation, path lookup, subtree walks and the attaching of components for one node
 * of the object tree. The object holds its own state and components, and tells its Scene when its
 * active flag flips or a component is attached, so scene_ must be valid by then.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace plat {

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  // Marks every component before the first is freed, as components_ is destroyed only after this
  // body ends.
  for (auto& c : components_) c->MarkDestroyed();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Sent after activeSelf_ is stored, so the scene can read the new value; activeInHierarchy_ is
  // not touched here.
  scene_->OnActiveChanged(this);
}

size_t GameObject::TreeSize() const {
  size_t n = 1;
  for (const GameObject* child : children_) n += child->TreeSize();
  return n;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Empty and "." segments are skipped, so "" returns this object and "a//b" equals "a/b"; ".."
// climbs, and gives null above a root. Among living children of one name the first wins.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head.empty() || head == ".") continue;
    if (head == "..") {
      o = o->parent_;
      if (!o) return nullptr;
      continue;
    }
    const GameObject* next = nullptr;
    for (GameObject* c : o->children_) {
      if (c->IsAlive() && c->name_ == head) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    o = next;
  }
  return const_cast<GameObject*>(o);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  Component* c = ComponentRegistry::Create(typeName);
  if (!c) {
    Log::Error(name_, "Unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  return AddComponentInstance(c);
}

Component* GameObject::AddComponentInstance(Component* component) {
  component->owner_ = this;
  components_.emplace_back(component);
  scene_->OnComponentAdded(component);
  return component;
}

// Compares exact type names, unlike GetComponent<T>, whose dynamic_cast also accepts derived
// types.
Component* GameObject::GetComponentByType(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (c->IsAlive() && typeName == c->TypeName()) return c.get();
  }
  return nullptr;
}

void GameObject::CollectInChildren(std::vector<GameObject*>& out, bool includeInactive) {
  // An inactive object hides its whole subtree unless includeInactive is set.
  if (!includeInactive && !activeInHierarchy_) return;
  out.push_back(this);
  for (GameObject* c : children_) c->CollectInChildren(out, includeInactive);
}

}  // namespace plat
