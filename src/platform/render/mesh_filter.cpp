/*
 * Clones a shared mesh the first time an object asks to edit it, and converts mesh pointers to and
 * from JSON generator descriptions.
 */
#include "platform/render/mesh_filter.h"

#include "platform/core/log.h"
#include "platform/render/mesh_generators.h"

namespace plat {

PLAT_REGISTER_COMPONENT(MeshFilter);

Mesh* MeshFilter::mesh() {
  if (!mesh_) return nullptr;
  // Later calls return the same copy; SetSharedMesh clears the flag, so a newly assigned mesh is
  // cloned afresh.
  if (!ownCopy_) {
    mesh_ = mesh_->Clone();
    ownCopy_ = true;
  }
  return mesh_.get();
}

void MeshFilter::Fields(FieldVisitor& f) { f("mesh", mesh_); }

void FieldCodec<MeshPtr>::Load(MeshPtr& v, const Json& j, FieldContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  v = meshgen::FromShape(j);
  if (!v) Log::Warning(c.Where() + ": mesh not created from " + j.dump());
}

Json FieldCodec<MeshPtr>::Save(const MeshPtr& v, FieldContext&) {
  if (!v) return nullptr;
  if (!v->shapeJson.empty()) return Json::parse(v->shapeJson);
  return Json{{"name", v->name}, {"vertices", v->vertexCount()}};
}

}  // namespace plat
