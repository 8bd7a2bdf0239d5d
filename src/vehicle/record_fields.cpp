/*
 * Converts curves to and from JSON; a null or unreadable value leaves the caller's curve
 * untouched, and saving writes the object form with both tangents, whichever form was loaded.
 */
#include "vehicle/record_fields.h"

#include "platform/core/log.h"

namespace plat {

void FieldCodec<math::Curve>::Load(math::Curve& v, const Json& j, FieldContext& c) {
  if (j.is_null()) return;
  if (std::optional<math::Curve> curve = math::Curve::FromJson(j)) {
    v = std::move(*curve);
  } else {
    Log::Warning(c.Where(), "Curve field left as it was");
  }
}

Json FieldCodec<math::Curve>::Save(const math::Curve& v, FieldContext&) {
  Json keys = Json::array();
  for (const math::Keyframe& k : v.keys()) {
    keys.push_back({{"t", k.time}, {"v", k.value}, {"in", k.inTangent}, {"out", k.outTangent}});
  }
  return keys;
}

}  // namespace plat
