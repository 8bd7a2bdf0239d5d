/*
 * Reads and writes a collision mesh as JSON. Loading is all or nothing: the data is gathered in a
 * local mesh and moved into the target only after every entry has passed.
 */
#include "platform/physics/collision_mesh.h"

#include "platform/core/log.h"

namespace plat {

void FieldCodec<CollisionMesh>::Load(CollisionMesh& m, const Json& j, FieldContext& ctx) {
  if (!j.is_object()) return;
  CollisionMesh loaded;
  if (j.contains("positions") && j["positions"].is_array()) {
    for (const Json& p : j["positions"]) {
      // One bad entry, such as [1, 2], rejects the whole mesh, since skipping it would shift the
      // positions that later indices refer to.
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
        Log::Warning(ctx.Where(), "Collision mesh position is not three numbers; mesh ignored");
        return;
      }
      loaded.positions.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
  }
  if (j.contains("indices") && j["indices"].is_array()) {
    for (const Json& i : j["indices"]) {
      // Signed integers pass when not negative; 2.0 is refused as a float.
      if (!i.is_number_unsigned() && !(i.is_number_integer() && i.get<long long>() >= 0)) {
        Log::Warning(ctx.Where(), "Collision mesh index is not a non-negative whole number; mesh ignored");
        return;
      }
      loaded.indices.push_back(i.get<uint32_t>());
    }
  }
  m = std::move(loaded);
}

Json FieldCodec<CollisionMesh>::Save(const CollisionMesh& m, FieldContext&) {
  Json positions = Json::array();
  for (const Vec3& p : m.positions) positions.push_back({p.x, p.y, p.z});
  return Json{{"positions", positions}, {"indices", m.indices}};
}

}  // namespace plat
