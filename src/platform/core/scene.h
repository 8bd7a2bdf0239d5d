#pragma once
// The live scene: owns every scene object, keeps the hierarchy's root order, and drives the
// component lifecycle (creation, enable/disable, first frame, updates, deferred destruction).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace plat {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the frame loop runs; tests may make their own.
  static Scene* Current();
  static void SetCurrent(Scene* scene);

  // A new object, active and in the scene at once.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A new object outside the scene: components added to it are not woken until it is attached.
  GameObject* CreateDetached(std::string name, GameObject* parent = nullptr);
  // Puts a detached tree into the scene under parent; wakes its components.
  void Attach(GameObject* root, GameObject* parent = nullptr, bool worldPositionStays = false);

  // Copies a live object and its children, fields included; references into the copied tree
  // point at the copies.
  GameObject* Clone(GameObject* original, GameObject* parent = nullptr);

  void SetParent(GameObject* child, GameObject* parent, bool worldPositionStays);
  void SetSiblingIndex(GameObject* object, int index);
  const std::vector<GameObject*>& roots() const { return roots_; }

  // Destruction is deferred to the end of the frame.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void FlushDestroyed();
  void DontDestroyOnLoad(GameObject* object);
  // Destroys every root object not kept across loads (a scene change).
  void DestroySceneObjects();
  // Destroys everything now, with the usual disable and destroy calls (shutting down).
  void DestroyAll();

  // First active object with that name (or '/'-separated path from a root).
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  void FindWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

  // Lifecycle passes, called by the frame loop.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();

  size_t objectCount() const { return pool_.size(); }
  // Objects destroyed since the scene began (a torn-down level shows as a jump).
  size_t destroyedObjectCount() const { return destroyedObjects_; }
  size_t liveComponentCount() const { return live_.size(); }

  // Called by GameObject and Component.
  void OnActiveChanged(GameObject* object);
  void OnComponentAdded(Component* component);
  void OnEnabledChanged(Component* component);

 private:
  GameObject* NewObject(std::string name, GameObject* parent, bool inScene);
  void Activate(GameObject* object, bool active);
  void WakeComponent(Component* c);
  void QueueStart(Component* c);
  void DestroyTree(GameObject* object);
  void Unlink(GameObject* object);
  void ProcessDelayedDestroys();
  void ForgetDead();
  void Forget(Component* c);
  template <class F>
  void ForEachActive(GameObject* root, bool includeInactive, F&& f) const;

  std::vector<std::unique_ptr<GameObject>> pool_;
  size_t destroyedObjects_ = 0;
  std::vector<GameObject*> roots_;
  std::vector<Component*> live_;
  // The woken components whose types have per-frame work, in creation order.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct Delayed {
    Ref<GameObject> object;
    double at;
  };
  std::vector<Delayed> delayedDestroys_;
  bool liveDirty_ = false;
};

template <class F>
void Scene::ForEachActive(GameObject* root, bool includeInactive, F&& f) const {
  if (!includeInactive && !root->activeInHierarchy()) return;
  if (f(root)) return;
  for (GameObject* c : root->children()) ForEachActive(c, includeInactive, f);
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  for (GameObject* r : roots_) {
    ForEachActive(r, includeInactive, [&](GameObject* o) {
      if (found) return true;
      if (T* t = o->GetComponent<T>()) {
        if (includeInactive || t->enabled()) found = t;
      }
      return found != nullptr;
    });
    if (found) break;
  }
  return found;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (GameObject* r : roots_) {
    ForEachActive(r, includeInactive, [&](GameObject* o) {
      o->GetComponents<T>(out);
      return false;
    });
  }
}

}  // namespace plat
