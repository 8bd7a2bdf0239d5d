#include "vehicle/ground_detection.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "vehicle/game_settings.h"

PLAT_REGISTER_COMPONENT(GroundDetection);

namespace {

GroundDetection* CreateFromTemplate() {
  const ResourcesSettings* settings = B::ResourcesSettings();
  if (!settings || settings->DefaultGroundDetection.empty()) return nullptr;
  plat::TemplatePtr asset = plat::Resources::Load(settings->DefaultGroundDetection);
  if (!asset) return nullptr;
  plat::GameObject* object = plat::Resources::Instantiate(*asset);
  if (!object) return nullptr;
  if (!GroundDetection::Instance()) {
    // The template did not carry the component on its root: the object gets one.
    object->AddComponent<GroundDetection>();
  }
  return GroundDetection::Instance();
}

}  // namespace

const GroundConfigPtr& GroundDetection::GetDefaultGroundConfig() {
  static const GroundConfigPtr kNone;
  GroundDetection* instance = Instance();
  if (!instance) {
    plat::Log::Warning("Scene without GroundDetection");
    instance = CreateFromTemplate();
    if (!instance) {
      // Without its template the scene still gets a lookup, with no default record (which leaves
      // the wheels' grip as authored), so the wheels do not ask again on every step.
      plat::Log::Error("GroundDetection template is not available; surfaces without a record keep their grip");
      plat::Scene* scene = plat::Scene::Current();
      if (!scene) return kNone;
      scene->CreateObject("GroundDetection")->AddComponent<GroundDetection>();
      instance = Instance();
      if (!instance) return kNone;
    }
    plat::Log::Info("GroundDetection has been created");
  }
  return instance->DefaultGroundConfig;
}

IGroundEntity* GroundDetection::GetGroundEntity(const plat::GameObject* go) {
  GroundDetection* instance = Instance();
  if (!instance) {
    plat::Log::Error("Scene without GroundDetection");
    return nullptr;
  }
  if (!go) return nullptr;
  auto it = instance->GroundsDictionary.find(go);
  if (it != instance->GroundsDictionary.end() && it->second.Object.get() == go) return it->second.Entity.get();
  // A miss (or a new object where a destroyed one was): look the component up once.
  auto* object = const_cast<plat::GameObject*>(go);
  GroundEntry entry{plat::Ref<plat::GameObject>(object), plat::Ref<IGroundEntity>(object->GetComponent<IGroundEntity>())};
  IGroundEntity* entity = entry.Entity.get();
  instance->ForgetDestroyed();
  instance->GroundsDictionary.insert_or_assign(go, std::move(entry));
  return entity;
}

// Every level brings new road objects and destroys the old ones: entries of destroyed objects
// go whenever the lookup has doubled since the last sweep, so it stays as large as one level.
void GroundDetection::ForgetDestroyed() {
  if (GroundsDictionary.size() < sweepAt_) return;
  std::erase_if(GroundsDictionary, [](const auto& kv) { return kv.second.Object.get() == nullptr; });
  sweepAt_ = std::max<size_t>(kFirstSweep, GroundsDictionary.size() * 2);
}

void GroundDetection::Fields(plat::FieldVisitor& f) {
  Singleton<GroundDetection>::Fields(f);
  f("DefaultGroundConfig", DefaultGroundConfig);
}
