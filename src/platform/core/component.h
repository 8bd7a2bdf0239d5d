#pragma once
// A component: behaviour attached to a scene object, driven by the engine through the lifecycle
// calls below. Each concrete type names itself with PLAT_COMPONENT and registers a factory with
// PLAT_REGISTER_COMPONENT so templates can create it by name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace plat {

class GameObject;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  virtual const char* TypeName() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics events, delivered after the world step (triggers also to disabled components).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // The serialised fields: one declaration serves loading, cloning and the state dump.
  virtual void Fields(FieldVisitor&) {}

  // Timed sequences owned by this component.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  // Calls a registered handler ("Class.Operation") or a function after a delay in scaled seconds.
  CoroutineHandle Invoke(std::string handlerName, float delaySeconds);
  CoroutineHandle InvokeAfter(float delaySeconds, std::function<void()> fn);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  bool CompareTag(std::string_view tag) const;

  bool awoken() const { return awoken_; }
  // OnEnable has run without a matching OnDisable: the component takes part in the frame.
  bool isEnabledInScene() const { return enableCalled_; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool pendingDestroy_ = false;
  bool queuedForStart_ = false;
};

// Creates components by type name (for templates and clones).
class ComponentRegistry {
 public:
  using Factory = Component* (*)();
  static bool Register(const char* typeName, Factory factory);
  static Component* Create(std::string_view typeName);
  static bool Has(std::string_view typeName);
  static std::vector<std::string> Names();
};

}  // namespace plat

#define PLAT_COMPONENT(Type)                                 \
 public:                                                     \
  static constexpr const char* kTypeName = #Type;            \
  const char* TypeName() const override { return kTypeName; }

#define PLAT_REGISTER_COMPONENT(Type)                                                       \
  static const bool plat_registered_##Type = ::plat::ComponentRegistry::Register(           \
      #Type, []() -> ::plat::Component* { return new Type(); })

#include "platform/core/game_object.h"

namespace plat {
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace plat
