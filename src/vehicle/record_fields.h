#pragma once
// Field types of the vehicle package's templates: keyframe curves, and plain settings records
// (engine, gearbox, steering, surfaces) written as nested JSON objects. A record takes part by
// offering `void Fields(plat::FieldVisitor&)` and a RecordFields<T> codec specialisation.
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

// Nested records: loading applies the fields present, saving writes them all, cloning copies
// field by field so references inside the record are remapped like a component's.
template <class T>
struct RecordFields {
  static void Load(T& v, const Json& j, FieldContext& c) {
    if (!j.is_object()) return;
    FieldLoader loader(j, c);
    v.Fields(loader);
  }
  static Json Save(const T& v, FieldContext& c) {
    FieldSaver saver(c);
    const_cast<T&>(v).Fields(saver);
    return saver.out;
  }
  static void Copy(T& dst, const T& src, FieldContext& c) {
    FieldCollector d, s;
    dst.Fields(d);
    const_cast<T&>(src).Fields(s);
    for (size_t i = 0; i < d.entries.size() && i < s.entries.size(); ++i) {
      d.entries[i].ops->copy(d.entries[i].field, s.entries[i].field, c);
    }
  }
};

}  // namespace plat
