// The chasing cars in the state dump: where each is, how fast it goes and what its driver asks.
#include <vector>

#include "drivers/car_follow.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/automation.h"

namespace {
// Initialising this constant does the registration as a side effect, so no function here has to be
// called by name. The lambda looks up the scene and its cars when it runs, not when it is
// registered.
const bool kRegistered = [] {
  plat::Automation::SetDumpSection("followers", [] {
    nlohmann::json list = nlohmann::json::array();
    plat::Scene* scene = plat::Scene::Current();
    // Without a current scene the section is an empty array, the same as for a scene with no
    // followers.
    if (!scene) return list;
    std::vector<CarFollow*> followers;
    scene->FindObjectsOfType(followers);
    for (CarFollow* f : followers) {
      const plat::Vec3 p = f->transform().position();
      plat::Rigidbody* body = f->m_Rigidbody.get();
      plat::GameObject* followed = f->Followed();
      // A car without a body reports speed 0 and kinematic false, and one that follows nothing
      // reports an empty name.
      list.push_back({{"name", f->gameObject()->name()},
                      {"position", {p.x, p.y, p.z}},
                      {"speed", body ? glm::length(body->velocity()) : 0.0f},
                      {"kinematic", body && body->isKinematic()},
                      {"acceleration", f->Acceleration()},
                      {"horizontal", f->Horizontal()},
                      {"bound", f->IsInitialized},
                      {"following", followed ? followed->name() : ""}});
    }
    return list;
  });
  return true;
}();
}  // namespace
