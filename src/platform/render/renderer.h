#pragma once
#include <cstdint>
// Base of every component that draws something: its material list, shadow switches, world
// bounds and whether any camera can see it.
//
// sharedMaterial()/sharedMaterials() are the materials as assigned, possibly shared with other
// objects. material()/materials() make this renderer's own copies the first time they are
// asked for (later calls return the same copies), so changing them touches only this object.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace plat {

class Camera;
class Image;
class Mesh;

// What one renderer asks to draw this frame: a mesh placed by the object's matrix times
// `localMatrix`, coloured and textured as its first material says (or as overridden).
struct Drawable {
  const Mesh* mesh = nullptr;
  Mat4 localMatrix{1.0f};
  const Image* texture = nullptr;
  Color color = Color::White();
  Vec2 uvScale{1, 1};
  Vec2 uvOffset{0, 0};
  bool unlit = false;
  bool transparent = false;
};

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // Slot 0, or null when the list is empty.
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(MaterialPtr material);

  // This renderer's own copy of slot 0 (made on first access; a new slot when the list is empty).
  Material& material();
  // Own copies of every slot.
  const std::vector<MaterialPtr>& materials();
  // Assigns the list as it is (the renderer then draws with exactly these materials).
  void SetMaterials(std::vector<MaterialPtr> materials) { SetSharedMaterials(std::move(materials)); }

  bool castShadows = true;
  bool receiveShadows = true;

  // The box around the drawn geometry in the object's own space; empty when nothing to draw.
  virtual bool GetLocalBounds(Bounds& out) const = 0;
  // What to draw; false when there is nothing (no mesh, empty text).
  virtual bool GetDrawable(Drawable& out) const = 0;
  // Left out of this camera's picture even though it is in view (a world label that would
  // cross an interface counter).
  virtual bool HiddenFrom(const Camera&) const { return false; }
  // The world-space axis-aligned box around the drawn geometry.
  Bounds bounds() const;
  // Inside the view of at least one enabled camera (frustum against world bounds). The same
  // test runs with or without a graphics context.
  bool isVisible() const;

  void Fields(FieldVisitor& f) override;

  static const std::vector<Renderer*>& All();
  // Renderers made since the process started (the GL renderer uploads new ones ahead of use).
  static std::uint64_t createdCount() { return created_; }

 protected:
  // Colour, texture and switches of slot 0 (the default material when the list is empty).
  void FillFromMaterial(Drawable& out) const;

 private:
  void SyncOwnership();
  std::vector<MaterialPtr> materials_;
  std::vector<bool> ownCopy_;  // per slot: materials_[i] is this renderer's private copy
 private:
  static inline std::uint64_t created_ = 0;
};

}  // namespace plat
