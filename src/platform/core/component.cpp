/*
 * Passes a component's requests on to its object, the scene and the scheduler, and keeps the table
 * of factories by type name. Delayed calls are small coroutines started under the component, so
 * StopAllCoroutines cancels them as well.
 */
#include "platform/core/component.h"

#include <algorithm>
#include <map>

#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace plat {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Told after the flag has changed, so the scene sees the new value. Without an owner only the
  // flag is set.
  if (owner_) owner_->scene()->OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && owner_ && owner_->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return Scheduler::Instance().Start(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle handle) { Scheduler::Instance().Stop(handle); }

void Component::StopAllCoroutines() { Scheduler::Instance().StopAllOf(this); }

namespace {
// Both parameters are taken by value and live in the coroutine frame, so fn outlasts the
// InvokeAfter call that passed it.
Coroutine DelayedCall(float delay, std::function<void()> fn) {
  co_await WaitForSeconds(delay);
  fn();
}
}  // namespace

CoroutineHandle Component::InvokeAfter(float delaySeconds, std::function<void()> fn) {
  return StartCoroutine(DelayedCall(delaySeconds, std::move(fn)));
}

CoroutineHandle Component::Invoke(std::string handlerName, float delaySeconds) {
  GameObject* caller = owner_;
  Ref<GameObject> callerRef(caller);
  return InvokeAfter(delaySeconds, [name = std::move(handlerName), callerRef]() {
    HandlerRegistry::Call(name, {}, callerRef.get());
  });
}

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  // Built on first use, so registrations made by static initialisers work in whatever order the
  // source files are initialised.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

bool ComponentRegistry::Register(const char* typeName, Factory factory) {
  // A repeated name replaces the earlier factory. The result gives PLAT_REGISTER_COMPONENT a value
  // to initialise its static with.
  Factories()[typeName] = factory;
  return true;
}

Component* ComponentRegistry::Create(std::string_view typeName) {
  auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Factories().count(typeName) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [k, v] : Factories()) names.push_back(k);
  return names;
}

}  // namespace plat
