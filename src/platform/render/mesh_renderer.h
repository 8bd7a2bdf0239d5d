#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials (one material per
// submesh in engines; our meshes have one index list, so slot 0 colours the mesh and further
// slots are kept for the game's bookkeeping).
#include "platform/core/object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"

namespace plat {

class MeshRenderer : public Renderer {
  PLAT_COMPONENT(MeshRenderer)
 public:
  // The filter on the same object (looked up again if it was destroyed).
  MeshFilter* filter() const;
  const Mesh* drawnMesh() const;
  bool GetLocalBounds(Bounds& out) const override;
  bool GetDrawable(Drawable& out) const override;

 private:
  mutable Ref<MeshFilter> filter_;
};

}  // namespace plat
