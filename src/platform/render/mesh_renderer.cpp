/*
 * Finds the MeshFilter beside it and passes that filter's mesh on for bounds and drawing,
 * returning false when there is nothing to show.
 */
#include "platform/render/mesh_renderer.h"

namespace plat {

PLAT_REGISTER_COMPONENT(MeshRenderer);

MeshFilter* MeshRenderer::filter() const {
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  return filter_.get();
}

const Mesh* MeshRenderer::drawnMesh() const {
  MeshFilter* f = filter();
  // Uses sharedMesh() because mesh() would clone, and objects drawing one mesh would stop sharing
  // it.
  return f ? f->sharedMesh().get() : nullptr;
}

bool MeshRenderer::GetLocalBounds(Bounds& out) const {
  const Mesh* m = drawnMesh();
  if (!m || m->vertexCount() == 0) return false;
  out = m->bounds();
  return true;
}

bool MeshRenderer::GetDrawable(Drawable& out) const {
  const Mesh* m = drawnMesh();
  if (!m || m->triangleCount() == 0) return false;
  FillFromMaterial(out);
  out.mesh = m;
  return true;
}

}  // namespace plat
