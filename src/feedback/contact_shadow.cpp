/*
 * Lays a dark, soft-edged quad on the ground beneath a car and fades it with height. Awake builds
 * the quad as a separate object with its own material and leaves it hidden. LateUpdate casts a ray
 * down, lets Place turn the hit into a pose, and copies that pose to the quad. OnDestroy removes
 * the quad, which the car does not own as a child.
 */
#include "feedback/contact_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pattern_texture.h"

PLAT_REGISTER_COMPONENT(ContactShadow);

ContactShadow::Pose ContactShadow::Place(const plat::Vec3& ground, const plat::Vec3& normal, float height,
                                         const plat::Vec3& forward, float strength, float fadeHeight, float lift) {
  Pose pose;
  // Written as negations so that a NaN height or fade height also ends in the hidden pose.
  if (!(fadeHeight > 0) || !(height < fadeHeight)) return pose;
  const float len = glm::length(normal);
  const plat::Vec3 up = len > 1e-4f ? normal / len : plat::Vec3(0, 1, 0);
  // The car's heading laid onto the ground; a car standing on its nose keeps some heading from
  // its ground's own axes rather than none.
  plat::Vec3 along = forward - up * glm::dot(forward, up);
  if (glm::length(along) < 1e-3f) along = std::abs(up.z) < 0.9f ? plat::Vec3(0, 0, 1) : plat::Vec3(1, 0, 0);
  // Needed for the fallback axis, which need not lie in the ground plane. The 0.9 bound above
  // keeps that axis well away from the normal, so something is left to normalize.
  along -= up * glm::dot(along, up);
  pose.shown = true;
  pose.position = ground + up * lift;
  pose.rotation = plat::math::LookRotation(glm::normalize(along), up);
  // At strength 0.7 and fade height 2.5, a car 1.25 up gets 0.7 * 0.5 = 0.35. Ground above the
  // car's origin gives a negative height, which counts as 0.
  pose.alpha = std::clamp(strength, 0.0f, 1.0f) * std::clamp(1.0f - std::max(height, 0.0f) / fadeHeight, 0.0f, 1.0f);
  return pose;
}

void ContactShadow::Awake() {
  plat::Scene* scene = gameObject()->scene();
  if (!scene) return;
  if (GroundMask == 0) GroundMask = plat::Layers::GetMask("Default", "Road");
  // In the world, not under the car: the car's meshes are its body (dented, pictured), and the
  // patch turns with the ground rather than with the body.
  plat::GameObject* object = scene->CreateObject(gameObject()->name() + " contact shadow");
  // One mesh serves every car's patch, while the material is made per car because its alpha
  // follows that car's height.
  static const plat::MeshPtr quad = plat::meshgen::Plane({1, 1});
  object->AddComponent<plat::MeshFilter>()->SetSharedMesh(quad);
  auto* renderer = object->AddComponent<plat::MeshRenderer>();
  material_ = std::make_shared<plat::Material>("Contact shadow", plat::Color{0, 0, 0, Strength});
  material_->mainTexture = plat::PatternTexture({{"pattern", "blob"}, {"color", "#000000"}, {"softness", 0.35}, {"size", 64}});
  material_->unlit = true;
  material_->transparent = true;
  renderer->SetSharedMaterial(material_);
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  object->transform().SetLocalScale({Size.x, 1, Size.y});
  // Hidden until LateUpdate has found ground to lay it on.
  object->SetActive(false);
  object_ = object;
}

void ContactShadow::LateUpdate() {
  plat::GameObject* object = object_.get();
  if (!object) return;
  const plat::Transform& car = transform();
  plat::RaycastHit hit;
  const plat::Vec3 from = car.position() + plat::Vec3(0, RayHeight, 0);
  // Starting above the origin lets the ray find ground that is level with it or a little higher.
  // The reach ends where the patch would have faded out: 1 + 2.5 = 3.5 metres with the defaults. A
  // hit at distance 1.5 means a height of 0.5 and an alpha of 0.7 * 0.8 = 0.56.
  const float reach = RayHeight + FadeHeight;
  pose_ = plat::Physics::Raycast(from, {0, -1, 0}, hit, reach, GroundMask, plat::QueryTriggers::Ignore)
              ? Place(hit.point, hit.normal, hit.distance - RayHeight, car.forward(), Strength, FadeHeight, Lift)
              : Pose{};
  if (pose_.shown) {
    object->transform().SetPositionAndRotation(pose_.position, pose_.rotation);
    material_->color.a = pose_.alpha;
  }
  if (object->activeSelf() != pose_.shown) object->SetActive(pose_.shown);
}

// The quad stands in the scene on its own, so it would stay behind if it were not destroyed with
// this component.
void ContactShadow::OnDestroy() {
  if (plat::GameObject* object = object_.get()) {
    if (plat::Scene* scene = object->scene()) scene->Destroy(object);
  }
}

void ContactShadow::Fields(plat::FieldVisitor& f) {
  f("Size", Size);
  f("Strength", Strength);
  f("FadeHeight", FadeHeight);
  f("Lift", Lift);
  f("RayHeight", RayHeight);
  f("GroundMask", GroundMask);
}
