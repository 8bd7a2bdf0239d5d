/*
 * Turns the first child towards the scene camera in LateUpdate, and leaves it as it stands when
 * there is no child or camera.
 */
#include "ending/barrier_best.h"

#include "cameras/m_camera.h"
#include "platform/core/game_object.h"
#include "platform/math/rotation.h"

PLAT_REGISTER_COMPONENT(BarrierBest);

void BarrierBest::LateUpdate() {
  if (gameObject()->children().empty()) return;
  M_Camera* director = M_Camera::I();
  plat::GameObject* camera = director ? director->CameraT.get() : nullptr;
  if (!camera) return;
  plat::Transform& sign = gameObject()->children()[0]->transform();
  const plat::Vec3 toCamera = camera->transform().position() - sign.position();
  // Normalising a vector of almost no length gives no usable direction, so the sign keeps its last
  // rotation.
  if (glm::dot(toCamera, toCamera) < 1e-8f) return;
  sign.SetRotation(plat::math::LookRotation(glm::normalize(toCamera)));
}
