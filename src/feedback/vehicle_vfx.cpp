/*
 * Lays skid quads and emits ground puffs from the state of each wheel. Awake sizes one trail per
 * wheel and builds a mesh with room for every segment; each Update then walks the wheels, and a
 * wheel that keeps sliding has its last point joined to the new one by a quad. Losing the ground
 * or the slip ends the trail, so the next slide starts a fresh mark.
 */
#include "feedback/vehicle_vfx.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/wheel.h"

PLAT_REGISTER_COMPONENT(VehicleVFX);

namespace {
// Marks float this far above the ground so they never flicker into it.
constexpr float kSkidLift = 0.02f;
}

void VehicleVFX::Awake() {
  Vehicle = gameObject()->GetComponentInParent<VehicleController>(true);
  if (!Vehicle) return;  // CarVFX reports it; a plain VehicleVFX just has nothing to draw
  trails_.assign(Vehicle->Wheels.size(), Trail{});
  MakeSkidMesh();
}

void VehicleVFX::MakeSkidMesh() {
  if (MaxSkidSegments <= 0 || !gameObject()->scene()) return;
  skidMesh_ = std::make_shared<plat::Mesh>(gameObject()->name() + " skid marks");
  const size_t vertices = size_t(MaxSkidSegments) * 4;
  // All corners start at the origin, so segments not yet laid have no area and draw nothing.
  skidMesh_->SetVertices(std::vector<plat::Vec3>(vertices, plat::Vec3(0)));
  skidMesh_->SetNormals(std::vector<plat::Vec3>(vertices, plat::Vec3(0, 1, 0)));
  std::vector<std::uint32_t> triangles;
  triangles.reserve(size_t(MaxSkidSegments) * 6);
  for (std::uint32_t s = 0; s < std::uint32_t(MaxSkidSegments); ++s) {
    const std::uint32_t v = s * 4;
    // Two triangles per segment, relying on the corner order AddSkidSegment writes: both corners
    // at from, then both at to.
    for (std::uint32_t i : {v, v + 2, v + 1, v + 1, v + 2, v + 3}) triangles.push_back(i);
  }
  skidMesh_->SetTriangles(std::move(triangles));
  skidMesh_->isReadable = false;  // not a body to dent

  // In world space, outside the car's hierarchy: the marks stay where they were laid.
  plat::GameObject* object = gameObject()->scene()->CreateObject("SkidMarks");
  object->AddComponent<plat::MeshFilter>()->SetSharedMesh(skidMesh_);
  auto* renderer = object->AddComponent<plat::MeshRenderer>();
  auto material = std::make_shared<plat::Material>("Skid marks", SkidColor);
  material->transparent = SkidColor.a < 1;
  renderer->SetSharedMaterial(material);
  renderer->castShadows = false;
  skidObject_ = object;
}

void VehicleVFX::Update() {
  VehicleController* vehicle = Vehicle.get();
  if (!vehicle || !vehicle->VehicleIsVisible()) return;
  // Both bounds are needed because trails_ keeps the size the wheel list had in Awake.
  for (size_t i = 0; i < trails_.size() && i < vehicle->Wheels.size(); ++i) UpdateWheel(i);
}

void VehicleVFX::UpdateWheel(size_t index) {
  Trail& trail = trails_[index];
  Wheel* wheel = Vehicle->Wheels[index].get();
  if (!wheel || !wheel->IsGrounded()) {
    trail.active = false;
    return;
  }
  const plat::WheelHit hit = wheel->GetHit();
  const GroundConfigPtr& ground = wheel->CurrentGroundConfig();
  const bool slipping = wheel->SlipNormalized() >= SkidSlip;
  if (ground) {
    plat::ParticleSystem* puff = slipping ? ground->SlipParticles.get() : ground->IdleParticles.get();
    if (puff && Vehicle->CurrentSpeed() > 1) {
      puff->transform().SetPosition(wheel->HitPoint());
      puff->Emit(1);
    }
  }
  if (!slipping) {
    trail.active = false;
    return;
  }
  const plat::Vec3 point = wheel->HitPoint() + hit.normal * kSkidLift;
  if (trail.active && glm::length(point - trail.last) <= MaxSkidStep) {
    // Moves of 0.05 or less keep the old last point, so slow sliding adds up until one segment is
    // long enough.
    if (glm::length(point - trail.last) > 0.05f) {
      AddSkidSegment(trail.last, point, hit.normal);
      trail.last = point;
    }
  } else {
    trail.active = true;
    trail.last = point;
  }
}

void VehicleVFX::AddSkidSegment(const plat::Vec3& from, const plat::Vec3& to, const plat::Vec3& normal) {
  if (!skidMesh_) return;
  const plat::Vec3 along = to - from;
  plat::Vec3 side = glm::cross(normal, along);
  const float length = glm::length(side);
  // No sideways direction exists when the step is zero or runs along the normal; dividing by the
  // length would then fail.
  if (length < 1e-5f) return;
  // Scales side to half the width: 0.11 each way for the default 0.22.
  side *= SkidMarkWidth * 0.5f / length;
  std::vector<plat::Vec3>& v = skidMesh_->EditVertices();
  const size_t at = size_t(nextSegment_) * 4;
  v[at] = from - side;
  v[at + 1] = from + side;
  v[at + 2] = to - side;
  v[at + 3] = to + side;
  std::vector<plat::Vec3>& n = skidMesh_->EditNormals();
  for (size_t i = 0; i < 4; ++i) n[at + i] = normal;
  skidMesh_->RecalculateBounds();
  // With 512 segments, 511 is followed by 0, which overwrites the oldest mark.
  nextSegment_ = (nextSegment_ + 1) % MaxSkidSegments;
  ++segmentsLaid_;
}

void VehicleVFX::OnDestroy() {
  if (plat::GameObject* object = skidObject_.get()) {
    // The marks object is not a child of the car, so it has to be destroyed separately.
    if (plat::Scene* scene = object->scene()) scene->Destroy(object);
  }
}

void VehicleVFX::Fields(plat::FieldVisitor& f) {
  f("SkidSlip", SkidSlip);
  f("SkidMarkWidth", SkidMarkWidth);
  f("MaxSkidStep", MaxSkidStep);
  f("MaxSkidSegments", MaxSkidSegments);
  f("SkidColor", SkidColor);
}
