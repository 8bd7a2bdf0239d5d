/*
 * Manages a renderer's material slots and answers where it lies and whether a camera sees it. A
 * flag beside each slot records whether it already holds a private clone: assigning a material
 * clears the flag, and the first non-const access clones the slot and sets it. The flags are
 * brought to the list's length before they are indexed, because Fields hands the list itself to a
 * visitor that may resize it.
 */
#include "platform/render/renderer.h"

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/instance_list.h"

namespace plat {

Renderer::Renderer() {
  ++created_;
  InstanceList<Renderer>::Add(this);
}
Renderer::~Renderer() { InstanceList<Renderer>::Remove(this); }

const std::vector<Renderer*>& Renderer::All() { return InstanceList<Renderer>::All(); }

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  ownCopy_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  SyncOwnership();
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    ownCopy_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    ownCopy_[0] = false;
  }
}

// Loading and cloning write the list directly; anything they wrote counts as shared.
void Renderer::SyncOwnership() {
  // A reset clears the flags of private slots too, so those are cloned once more on their next
  // access.
  if (ownCopy_.size() != materials_.size()) ownCopy_.assign(materials_.size(), false);
}

Material& Renderer::material() {
  SyncOwnership();
  if (materials_.empty()) {
    materials_.push_back(nullptr);
    ownCopy_.push_back(false);
  }
  // The clone replaces the slot, so sharedMaterial() and drawing use it from then on. An empty
  // slot clones the default material, which keeps the caller's changes out of the shared default.
  if (!ownCopy_[0]) {
    materials_[0] = materials_[0] ? materials_[0]->Clone() : Material::Default()->Clone();
    ownCopy_[0] = true;
  }
  return *materials_[0];
}

const std::vector<MaterialPtr>& Renderer::materials() {
  SyncOwnership();
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (ownCopy_[i]) continue;
    materials_[i] = materials_[i] ? materials_[i]->Clone() : Material::Default()->Clone();
    ownCopy_[i] = true;
  }
  return materials_;
}

void Renderer::FillFromMaterial(Drawable& out) const {
  const Material* m = materials_.empty() || !materials_[0] ? Material::Default().get() : materials_[0].get();
  out.color = m->color;
  out.texture = m->mainTexture.get();
  out.uvScale = m->textureScale;
  out.uvOffset = m->textureOffset;
  out.unlit = m->unlit;
  // A colour alpha of 0.5 makes an opaque material draw as transparent; 0.999 and above leaves the
  // material's own switch in charge.
  out.transparent = m->transparent || m->color.a < 0.999f;
}

Bounds Renderer::bounds() const {
  Bounds local;
  if (!GetLocalBounds(local)) return Bounds(transform().position(), Vec3(0));
  return local.Transformed(transform().localToWorldMatrix());
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  Bounds local;
  if (!GetLocalBounds(local)) return false;
  const Bounds world = local.Transformed(transform().localToWorldMatrix());
  // The mask keeps the shift inside a 32-bit int: layer 33 tests bit 1.
  const int layerBit = 1 << (gameObject()->layer() & 31);
  for (Camera* camera : Camera::All()) {
    if (!camera->isActiveAndEnabled() || !(camera->cullingMask & layerBit)) continue;
    if (Frustum::FromMatrix(camera->viewProjectionMatrix()).Intersects(world)) return true;
  }
  return false;
}

void Renderer::Fields(FieldVisitor& f) {
  f("materials", materials_);
  f("castShadows", castShadows);
  f("receiveShadows", receiveShadows);
}

}  // namespace plat
