#pragma once
// Base of the vehicle package's scene-wide single objects (the vehicle registry, the surface
// detection). The first object of a class to be created registers itself; any later one removes
// its own component at creation, so the first stays in charge. A destroyed instance reads as
// absent, so the object of the next scene registers itself.
//
// Derived classes put their creation work in AwakeSingleton(), which runs only on the registered
// instance. A derived class that overrides Awake() must call Singleton<T>::Awake() first.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"

template <class T>
class Singleton : public plat::Component {
 public:
  // Keep the object when another scene is loaded.
  bool dontDestroyOnLoad = false;

  // The registered instance, or null. Never creates one.
  static T* Instance() { return _Instance.get(); }

  void Awake() override {
    if (T* existing = _Instance.get(); existing && existing != this) {
      // A duplicate: it must not run, and it goes at the end of the frame.
      SetEnabled(false);
      plat::Scene::Current()->Destroy(this);
      return;
    }
    _Instance = static_cast<T*>(this);
    if (dontDestroyOnLoad) plat::Scene::Current()->DontDestroyOnLoad(gameObject());
    AwakeSingleton();
  }

  void Fields(plat::FieldVisitor& f) override { f("dontDestroyOnLoad", dontDestroyOnLoad); }

  // Whether this component is the registered instance (false for a duplicate being removed).
  bool IsRegisteredInstance() const { return _Instance.get() == this; }

 protected:
  // Called once on the registered instance at its creation.
  virtual void AwakeSingleton() {}

 private:
  static inline plat::Ref<T> _Instance;
};
