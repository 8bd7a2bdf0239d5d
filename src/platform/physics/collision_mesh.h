#pragma once
// The input of a mesh collider: positions and triangle indices, nothing else, so any mesh
// (generated, deformed, loaded) can feed it.
#include <cstdint>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/types.h"

namespace plat {

struct CollisionMesh {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;  // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return positions.empty() || indices.size() < 3; }
};

// As a field: {"positions": [[x, y, z], ...], "indices": [i, ...]}; clones copy it.
template <>
struct FieldCodec<CollisionMesh> : PlainCopy<CollisionMesh> {
  static void Load(CollisionMesh& m, const Json& j, FieldContext& ctx);
  static Json Save(const CollisionMesh& m, FieldContext& ctx);
};

}  // namespace plat
