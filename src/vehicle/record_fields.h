#pragma once
// Field types of the vehicle package's templates: keyframe curves. Plain settings records
// (engine, gearbox, steering, surfaces) use the core's RecordFields<T> codec.
#include <string>

#include "platform/core/fields.h"
#include "platform/math/curve.h"

namespace plat {

// A curve is an array of [t, v] pairs or {"t", "v", "in", "out"} objects.
template <>
struct FieldCodec<math::Curve> : PlainCopy<math::Curve> {
  static void Load(math::Curve& v, const Json& j, FieldContext& c);
  static Json Save(const math::Curve& v, FieldContext& c);
};

}  // namespace plat
