/*
 * Owns the objects in pool_ and takes their components through their lifecycle. Activate wakes and
 * enables components and queues them for Start; RunStarts starts them, and only then do the update
 * passes call them. Destroy queues its target, and FlushDestroyed makes the closing calls and
 * frees it. The lifecycle lists hold raw pointers, so a component has to leave them before it is
 * freed. Handlers can call back into the scene at almost any step, which is why state is set
 * before a call and tested again after it.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace plat {
namespace {
Scene* g_current = nullptr;

// Whether a component's type overrides one of the per-frame calls. g++ resolves a bound virtual
// member function to the address of its final overrider; comparing it with the base's empty
// body lets the scene leave components without per-frame work out of its loops.
class PlainComponent : public Component {
 public:
  const char* TypeName() const override { return "PlainComponent"; }
};

template <void (Component::*Call)()>
bool Overrides(Component* c) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  static PlainComponent plain;
  static void* const base = reinterpret_cast<void*>(plain.*Call);
  void* actual = reinterpret_cast<void*>(c->*Call);
#pragma GCC diagnostic pop
  return actual != base;
#else
  (void)c;
  // Without the extension every component joins all three update lists, and the empty base bodies
  // are simply called.
  return true;
#endif
}

template <void (Component::*Call)()>
void RunPhase(const std::vector<Component*>& list) {
  // Components woken during the pass wait for the next one; the list only grows meanwhile.
  const size_t n = list.size();
  // The second bound keeps the index valid when a call shortens the list, as DestroyImmediate does
  // through ForgetDead.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    // A component is listed from its Awake on, so this test is what holds updates back until Start
    // has run.
    if (c->started() && c->isEnabledInScene() && c->IsAlive()) (c->*Call)();
  }
}
}  // namespace

Scene::Scene() {
  // The first scene made becomes the current one; a later one needs SetCurrent.
  if (!g_current) g_current = this;
}

Scene::~Scene() {
  // Tear down without lifecycle calls into half-destroyed objects: mark everything dead first.
  for (auto& o : pool_) {
    for (auto& c : o->components_) Scheduler::Instance().StopAllOf(c.get());
  }
  pool_.clear();
  if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

GameObject* Scene::NewObject(std::string name, GameObject* parent, bool inScene) {
  auto obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* o = obj.get();
  // The slot is remembered so that DestroyTree can remove the object without searching the pool.
  o->poolIndex_ = pool_.size();
  pool_.push_back(std::move(obj));
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  // A child of a detached parent is detached too, even when it comes from CreateObject.
  o->inScene_ = inScene && (!parent || parent->inScene_);
  if (o->inScene_) {
    o->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  }
  return o;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, true);
}

GameObject* Scene::CreateDetached(std::string name, GameObject* parent) {
  GameObject* o = NewObject(std::move(name), parent, false);
  // NewObject has just appended this object, so the last root is the one to remove. With a parent,
  // the object is linked among its children at once and only its flag keeps it out of the scene.
  if (!parent) {
    // Detached roots are not listed among the scene's roots until attached.
    roots_.pop_back();
  }
  o->inScene_ = false;
  return o;
}

void Scene::Attach(GameObject* root, GameObject* parent, bool worldPositionStays) {
  if (root->inScene_) {
    SetParent(root, parent, worldPositionStays);
    return;
  }
  Vec3 worldPos{};
  Quat worldRot{};
  if (worldPositionStays) {
    worldPos = root->transform().position();
    worldRot = root->transform().rotation();
  }
  root->parent_ = parent;
  if (parent) {
    parent->children_.push_back(root);
  } else {
    roots_.push_back(root);
  }
  if (worldPositionStays) root->transform().SetPositionAndRotation(worldPos, worldRot);
  // Mark the whole tree as in the scene, then wake it top-down.
  std::vector<GameObject*> tree;
  root->CollectInChildren(tree, true);
  // The whole tree is flagged before the first Awake, because OnComponentAdded and OnActiveChanged
  // ignore objects outside the scene. An Awake can then add components to a child that has not
  // been reached yet.
  for (GameObject* o : tree) o->inScene_ = true;
  bool active = root->activeSelf_ && (!parent || parent->activeInHierarchy_);
  root->activeInHierarchy_ = false;
  // The components of an inactive root stay unwoken until OnActiveChanged first activates it.
  if (active) Activate(root, true);
}

void Scene::SetParent(GameObject* child, GameObject* parent, bool worldPositionStays) {
  if (child == parent || child->parent_ == parent) return;
  // Walks up from the new parent. Meeting the child on the way would mean a cycle, and the
  // recursive walks over the tree would never end.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == child) {
      Log::Warning(child->name(), "Cannot parent an object under its own child");
      return;
    }
  }
  // The world pose and scale are read while the old parent is still linked, since they depend on
  // it.
  Vec3 pos = child->transform().position();
  Quat rot = child->transform().rotation();
  Vec3 scale = child->transform().lossyScale();
  bool wasActive = child->activeInHierarchy_;
  Unlink(child);
  child->parent_ = parent;
  if (parent) {
    parent->children_.push_back(child);
  } else {
    roots_.push_back(child);
  }
  if (worldPositionStays) {
    child->transform().SetPositionAndRotation(pos, rot);
    Vec3 ps = parent ? parent->transform().lossyScale() : Vec3(1);
    // Dividing by the parent's scale keeps the size in the world: a scale of 2 under a parent of 4
    // becomes a local 0.5. An axis on which the parent is zero takes the undivided value.
    child->transform().SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                      ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  if (!child->inScene_) return;
  bool nowActive = child->activeSelf_ && (!parent || parent->activeInHierarchy_);
  // Handlers run only when the effective state flips. A move between two active parents calls
  // none, while a move under an inactive parent disables the tree.
  if (nowActive != wasActive) Activate(child, nowActive);
}

// Takes the object out of its sibling list, keeping the order of the others, and leaves it without
// a parent. The caller links it again or frees it.
void Scene::Unlink(GameObject* o) {
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), o);
  if (it != list.end()) list.erase(it);
  o->parent_ = nullptr;
}

void Scene::SetSiblingIndex(GameObject* o, int index) {
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), o);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped against the list without the object: among 4 siblings, index 9 becomes 3, the last
  // place.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, o);
}

void Scene::OnActiveChanged(GameObject* o) {
  if (!o->inScene_) return;
  // An object is active only if its own switch and its parent's effective state both are.
  // Switching on a child of an inactive parent calls nothing yet; Activate reaches it when the
  // parent comes on.
  bool nowActive = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
  if (nowActive != o->activeInHierarchy_) Activate(o, nowActive);
}

// Sets the effective state of the object, then of its components, then of its children.
// enableCalled_ pairs the handlers, so OnDisable runs only after an OnEnable and neither runs
// twice in a row.
void Scene::Activate(GameObject* o, bool active) {
  // Handlers running during a teardown cannot switch the object on again.
  if (o->pendingDestroy_ && active) return;
  o->activeInHierarchy_ = active;
  // Index loop: a component's Awake may add components to its own object.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!c->IsAlive() || c->pendingDestroy_) continue;
    if (active) {
      if (!c->awoken_) WakeComponent(c);
      if (!o->activeInHierarchy_) return;  // Awake deactivated its own object
      if (c->enabled_ && !c->enableCalled_) {
        // Set before the call: if OnEnable disables its own component, OnEnabledChanged finds the
        // flag up and makes the matching OnDisable call.
        c->enableCalled_ = true;
        c->OnEnable();
        QueueStart(c);
      }
    } else {
      Scheduler::Instance().StopAllOf(c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  // Copy: handlers may reparent children while we walk.
  std::vector<GameObject*> kids = o->children_;
  for (GameObject* child : kids) {
    // Skips a child that a handler has moved elsewhere, and one that is switched off itself.
    if (child->parent_ != o || !child->activeSelf_) continue;
    // The parent's state is read again for each child, as an earlier child's handler may have
    // switched it off.
    if (child->activeInHierarchy_ != active) Activate(child, active && o->activeInHierarchy_);
  }
}

void Scene::WakeComponent(Component* c) {
  // Set first, so that an Awake which toggles its own object is not entered a second time.
  c->awoken_ = true;
  live_.push_back(c);
  if (Overrides<&Component::FixedUpdate>(c)) fixedUpdaters_.push_back(c);
  if (Overrides<&Component::Update>(c)) updaters_.push_back(c);
  if (Overrides<&Component::LateUpdate>(c)) lateUpdaters_.push_back(c);
  c->Awake();
}

void Scene::QueueStart(Component* c) {
  // started_ lasts for the component's life, so Start runs once. queuedForStart_ prevents a second
  // entry when a component is disabled and enabled again before the pass.
  if (c->started_ || c->queuedForStart_) return;
  c->queuedForStart_ = true;
  pendingStart_.push_back(c);
}

void Scene::OnComponentAdded(Component* c) {
  GameObject* o = c->owner_;
  // On a detached or inactive object the component waits, and Activate wakes it later.
  if (!o->inScene_ || !o->activeInHierarchy_) return;
  WakeComponent(c);
  // Awake may have disabled or destroyed the component, switched off its object, or already led to
  // OnEnable, so everything is tested again.
  if (o->activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && c->IsAlive()) {
    c->enableCalled_ = true;
    c->OnEnable();
    QueueStart(c);
  }
}

void Scene::OnEnabledChanged(Component* c) {
  GameObject* o = c->owner_;
  // Before Awake only the enabled flag changes; Activate reads it when it wakes the component.
  if (!o->inScene_ || !o->activeInHierarchy_ || !c->awoken_) return;
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
    QueueStart(c);
  } else if (!c->enabled_ && c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Scene::RunStarts() {
  if (pendingStart_.empty()) return;
  // Components queued while these run (created by a Start) wait for the next pass.
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    if (!c->IsAlive() || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      c->queuedForStart_ = false;  // queued again when it is next enabled
      continue;
    }
    // Marked before the call, so a Start that disables and enables its component again does not
    // queue itself once more.
    c->started_ = true;
    c->queuedForStart_ = false;
    c->Start();
  }
}

void Scene::RunFixedUpdates() { RunPhase<&Component::FixedUpdate>(fixedUpdaters_); }
void Scene::RunUpdates() { RunPhase<&Component::Update>(updaters_); }
void Scene::RunLateUpdates() { RunPhase<&Component::LateUpdate>(lateUpdaters_); }

void Scene::Forget(Component* c) {
  for (auto* list : {&live_, &pendingStart_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase(*list, c);
}

// Clears a whole batch in one pass per list, where Forget removes a single pointer. The test reads
// the components, so it has to run before they are freed.
void Scene::ForgetDead() {
  auto dead = [](Component* c) { return !c->IsAlive(); };
  for (auto* list : {&live_, &pendingStart_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase_if(*list, dead);
}

void Scene::Destroy(GameObject* o, float delay) {
  if (!o || !o->IsAlive()) return;
  if (delay > 0) {
    // With a delay of 2 at time 10, the object goes in the first flush at time 12 or later.
    delayedDestroys_.push_back({Ref<GameObject>(o), Time::timeAsDouble() + delay});
    return;
  }
  // Queuing an object twice is harmless: the weak reference reads null once the first request has
  // destroyed it.
  destroyQueue_.emplace_back(o);
}

void Scene::Destroy(Component* c) {
  if (!c || !c->IsAlive()) return;
  componentDestroyQueue_.emplace_back(c);
}

// Skips the queue: the object and its children are freed on return, and raw pointers to them are
// no longer valid.
void Scene::DestroyImmediate(GameObject* o) {
  if (!o || !o->IsAlive()) return;
  DestroyTree(o);
}

void Scene::ProcessDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  double now = Time::timeAsDouble();
  for (auto& d : delayedDestroys_) {
    if (d.object && d.at <= now) {
      destroyQueue_.push_back(d.object);
      d.object.reset();
    }
  }
  // Removes the entries just moved to the queue, whose references were reset, and those whose
  // object has died in the meantime.
  std::erase_if(delayedDestroys_, [](const Delayed& d) { return !d.object; });
}

void Scene::FlushDestroyed() {
  ProcessDelayedDestroys();
  // OnDestroy handlers may destroy more; loop until quiet.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    // Swapped out so that requests made by handlers land in an empty queue for the next round, not
    // in the list being walked.
    comps.swap(componentDestroyQueue_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject* o = c->owner_;
      Scheduler::Instance().StopAllOf(c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      // OnDestroy is the counterpart of Awake, so a component that was never woken does not get
      // it.
      if (c->awoken_) c->OnDestroy();
      c->MarkDestroyed();
      liveDirty_ = true;
      // Forget the raw pointers before the component is freed.
      Forget(c);
      auto& list = o->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& ref : objs) {
      if (GameObject* o = ref.get()) DestroyTree(o);
    }
  }
  if (liveDirty_) {
    liveDirty_ = false;
    ForgetDead();
  }
}

void Scene::DestroyTree(GameObject* root) {
  std::vector<GameObject*> tree;
  root->CollectInChildren(tree, true);
  // Counts every object in the tree, not just the root; MemoryReturnSystem watches this total for
  // jumps.
  destroyedObjects_ += tree.size();
  // Flags the whole tree before any handler runs, so that Activate refuses to switch part of it on
  // again.
  for (GameObject* o : tree) o->pendingDestroy_ = true;
  // Disable and destroy components, children before parents' own teardown finishes.
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      if (!c->IsAlive()) continue;
      Scheduler::Instance().StopAllOf(c.get());
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  // A second pass, so that every component has had its OnDisable before the first OnDestroy in the
  // tree.
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      if (!c->IsAlive()) continue;
      if (c->awoken_) c->OnDestroy();
      c->MarkDestroyed();
    }
    o->MarkDestroyed();
  }
  liveDirty_ = true;
  // Only the root is unlinked, since its descendants are listed by objects that are freed with it.
  if (root->inScene_ || root->parent_) {
    Unlink(root);
  } else {
    // A detached root is in no list.
  }
  ForgetDead();
  // Free the objects: swap-remove from the pool.
  for (GameObject* o : tree) {
    size_t idx = o->poolIndex_;
    if (idx >= pool_.size() || pool_[idx].get() != o) continue;
    if (idx != pool_.size() - 1) {
      // The last object fills the gap, so nothing has to shift: freeing slot 2 of 6 moves the
      // object in slot 5 there and corrects its index. Pool order therefore says nothing about the
      // hierarchy.
      std::swap(pool_[idx], pool_.back());
      pool_[idx]->poolIndex_ = idx;
    }
    pool_.pop_back();
  }
}

void Scene::DontDestroyOnLoad(GameObject* o) {
  if (!o) return;
  // DestroySceneObjects looks at the flag on roots only, so a child is first moved to the top
  // level, keeping its world pose. Its own children are kept along with it.
  if (o->parent_) SetParent(o, nullptr, true);
  o->dontDestroyOnLoad_ = true;
}

void Scene::DestroySceneObjects() {
  // Collected first, because DestroyTree removes entries from roots_.
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_) {
    if (!r->dontDestroyOnLoad_) doomed.push_back(r);
  }
  for (GameObject* r : doomed) {
    if (r->IsAlive()) DestroyTree(r);
  }
}

void Scene::DestroyAll() {
  std::vector<GameObject*> all = roots_;
  for (GameObject* r : all) {
    if (r->IsAlive()) DestroyTree(r);
  }
  // Handles what the handlers queued while the trees were being destroyed.
  FlushDestroyed();
}

GameObject* Scene::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (GameObject* r : roots_) {
      if (r->activeInHierarchy() && r->name() == head) {
        // For "A/B/C" the root is "A" and "B/C" is looked up below it. Roots can share a name, so
        // a miss goes on to the next one.
        GameObject* o = r->FindChild(name.substr(slash + 1));
        if (o && o->activeInHierarchy()) return o;
      }
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* r : roots_) {
    ForEachActive(r, false, [&](GameObject* o) {
      // Returning true stops the walk below an object but not among its siblings, so the test of
      // found is what keeps the first match.
      if (!found && o->name() == name) found = o;
      return found != nullptr;
    });
    if (found) break;
  }
  return found;
}

// Appends to out without clearing it, depth first in root order; an inactive object hides its
// whole subtree.
void Scene::FindWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (GameObject* r : roots_) {
    ForEachActive(r, false, [&](GameObject* o) {
      if (o->tag() == tag) out.push_back(o);
      return false;
    });
  }
}

namespace {
class CloneContext : public FieldContext {
 public:
  std::unordered_map<GameObject*, GameObject*> objects;
  std::unordered_map<Component*, Component*> components;
  // The copies in the order they were made: fields are copied in that order on every run.
  std::vector<std::pair<Component*, Component*>> madeInOrder;
  GameObject* MapObject(GameObject* o) override {
    auto it = objects.find(o);
    // A target outside the copied tree is returned unchanged, so the clone shares it with the
    // original.
    return it == objects.end() ? o : it->second;
  }
  Component* MapComponent(Component* c) override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

GameObject* CloneTree(Scene& scene, GameObject* src, GameObject* parent, CloneContext& ctx) {
  GameObject* dst = scene.CreateDetached(src->name(), parent);
  dst->SetTag(src->tag());
  dst->SetLayer(src->layer());
  dst->SetActive(src->activeSelf());
  dst->transform().SetLocalPosition(src->transform().localPosition());
  dst->transform().SetLocalRotation(src->transform().localRotation());
  dst->transform().SetLocalScale(src->transform().localScale());
  ctx.objects[src] = dst;
  for (const auto& c : src->components()) {
    if (!c->IsAlive()) continue;
    // The new object is detached, so adding a component does not wake it.
    Component* copy = dst->AddComponent(c->TypeName());
    // A component that could not be made is left out, and references to it go on naming the
    // original.
    if (!copy) continue;
    copy->SetEnabled(c->enabled());
    ctx.components[c.get()] = copy;
    ctx.madeInOrder.emplace_back(c.get(), copy);
  }
  for (GameObject* child : src->children()) CloneTree(scene, child, dst, ctx);
  return dst;
}
}  // namespace

GameObject* Scene::Clone(GameObject* original, GameObject* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  CloneContext ctx;
  GameObject* root = CloneTree(*this, original, nullptr, ctx);
  // Fields wait until the whole tree exists, since a reference may point at an object copied
  // later.
  for (auto& [src, dst] : ctx.madeInOrder) CopyFields(*dst, *src, ctx);
  if (!parent) {
    // Keep the world pose of the original, as a clone at the top level would.
    root->transform().SetLocalPosition(original->transform().position());
    root->transform().SetLocalRotation(original->transform().rotation());
  }
  // Attached last, so that Awake and OnEnable already see the copied fields. Under a parent the
  // clone keeps the original's local pose.
  Attach(root, parent, false);
  return root;
}

}  // namespace plat
