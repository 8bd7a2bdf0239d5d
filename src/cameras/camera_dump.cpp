// The "camera" section of the state dump: where the main camera stands and what it sees.
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/services/automation.h"

namespace {
using Json = nlohmann::json;

Json CameraSection() {
  plat::Camera* camera = plat::Camera::main();
  if (!camera) return nullptr;
  const plat::Transform& t = camera->transform();
  const plat::Vec3 p = t.position();
  const plat::Vec3 e = t.eulerAngles();
  return {{"name", camera->gameObject()->name()},
          {"position", Json::array({p.x, p.y, p.z})},
          {"euler", Json::array({e.x, e.y, e.z})},
          {"fov", camera->fieldOfView}};
}

const bool kRegistered = [] {
  plat::Automation::SetDumpSection("camera", CameraSection);
  return true;
}();
}  // namespace
