#pragma once
// Holds the mesh a MeshRenderer on the same object draws (and a mesh collider may share).
// sharedMesh() is the mesh as assigned, possibly drawn by many objects; mesh() gives this object
// its own copy on first access, so editing its vertices changes only this object.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/render/mesh.h"

namespace plat {

class MeshFilter : public Component {
  PLAT_COMPONENT(MeshFilter)
 public:
  const MeshPtr& sharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    ownCopy_ = false;
  }
  // This object's own copy (made on first access; null when there is no mesh).
  Mesh* mesh();
  void Fields(FieldVisitor& f) override;

 private:
  MeshPtr mesh_;
  bool ownCopy_ = false;
};

// In templates a mesh is its generator description ({"shape": "box", ...}, see
// meshgen::FromShape). Clones share the mesh.
template <>
struct FieldCodec<MeshPtr> {
  static void Load(MeshPtr& v, const Json& j, FieldContext& c);
  static Json Save(const MeshPtr& v, FieldContext& c);
  static void Copy(MeshPtr& dst, const MeshPtr& src, FieldContext&) { dst = src; }
};

}  // namespace plat
