#pragma once
// Field declarations of components. A component lists its serialised fields once:
//
//   void Fields(FieldVisitor& f) override { f("maxSpeed", maxSpeed); f("m_Target", m_Target); }
//
// and the same list serves loading from a template, cloning a live object (references inside the
// cloned tree are remapped to the copies) and the state dump. A type becomes a field type by
// specialising FieldCodec<T> with Load, Save and Copy.
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/math/types.h"

namespace plat {

class GameObject;
class Component;
using Json = nlohmann::json;

// Resolves object paths while loading and maps originals to copies while cloning.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Loading: a path relative to the template's root ("" or "." is the root itself).
  virtual GameObject* ResolveObject(const std::string& path) { return nullptr; }
  // Cloning: the copy of an object or component inside the cloned tree, or the original.
  virtual GameObject* MapObject(GameObject* original) { return original; }
  virtual Component* MapComponent(Component* original) { return original; }
  // Saving: a printable path for a referenced object.
  virtual std::string PathOf(const GameObject* object) { return ""; }
  // Where the field is being read from, for error messages.
  virtual std::string Where() const { return ""; }
};

struct FieldOps {
  void (*load)(void* field, const Json& value, FieldContext& ctx);
  Json (*save)(const void* field, FieldContext& ctx);
  void (*copy)(void* dst, const void* src, FieldContext& ctx);
};

template <class T, class Enable = void>
struct FieldCodec;

// The values a field can take. Loading a value outside reports it with the template's name and
// keeps the field's default (a car of mass 0 or a wheel of radius 1e30 would never drive).
template <class T>
struct FieldRange {
  T min;
  T max;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(const char* name, T& value, FieldRange<T> range) {
    const T before = value;
    (*this)(name, value);
    if (!(value >= range.min && value <= range.max)) {
      Refused(name, std::to_string(value) + " is outside [" + std::to_string(range.min) + ", " +
                        std::to_string(range.max) + "]");
      value = before;
    }
  }
  // A value a field refused; the loader reports it.
  virtual void Refused(const char* name, const std::string& why) {}
  template <class T>
  void operator()(const char* name, T& value) {
    static const FieldOps ops{
        [](void* f, const Json& j, FieldContext& c) { FieldCodec<T>::Load(*static_cast<T*>(f), j, c); },
        [](const void* f, FieldContext& c) { return FieldCodec<T>::Save(*static_cast<const T*>(f), c); },
        [](void* d, const void* s, FieldContext& c) {
          FieldCodec<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
        }};
    Visit(name, &value, ops);
  }
  virtual void Visit(const char* name, void* field, const FieldOps& ops) = 0;
};

// Plain values copy as they are.
template <class T>
struct PlainCopy {
  static void Copy(T& dst, const T& src, FieldContext&) { dst = src; }
};

// A value a codec refuses; the loader reports it with the field's name and keeps the default.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Numbers must fit the field: an int field takes whole numbers in its range, a float field
// finite numbers in the float range (1e39 would become infinity and poison the physics).
template <class T>
T CheckedNumber(const Json& j) {
  if constexpr (std::is_same_v<T, bool>) {
    return j.is_boolean() ? j.get<bool>() : j.get<double>() != 0;
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto n = j.get<unsigned long long>();
      if (!std::in_range<T>(n)) throw FieldError("out of range");
      return static_cast<T>(n);
    }
    if (j.is_number_integer()) {
      const auto n = j.get<long long>();
      if (!std::in_range<T>(n)) throw FieldError("out of range");
      return static_cast<T>(n);
    }
    const double d = j.is_boolean() ? double(j.get<bool>()) : j.get<double>();
    using Limits = std::numeric_limits<T>;
    if (!(d >= double(Limits::min()) && d <= double(Limits::max()))) throw FieldError("out of range");
    return static_cast<T>(d);
  } else {
    const double d = j.is_boolean() ? double(j.get<bool>()) : j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max())) {
      throw FieldError("not a finite number in range");
    }
    return static_cast<T>(d);
  }
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> : PlainCopy<T> {
  static void Load(T& v, const Json& j, FieldContext&) {
    if (!j.is_number() && !j.is_boolean()) throw FieldError("expected a number, got " + std::string(j.type_name()));
    v = CheckedNumber<T>(j);
  }
  static Json Save(const T& v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
  static void Load(T& v, const Json& j, FieldContext&) {
    if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + std::string(j.type_name()));
    v = static_cast<T>(CheckedNumber<int>(j));
  }
  static Json Save(const T& v, FieldContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static void Load(std::string& v, const Json& j, FieldContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + std::string(j.type_name()));
    v = j.get<std::string>();
  }
  static Json Save(const std::string& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<Json> : PlainCopy<Json> {
  static void Load(Json& v, const Json& j, FieldContext&) { v = j; }
  static Json Save(const Json& v, FieldContext&) { return v; }
};

// Vectors are JSON arrays of numbers.
template <int N>
struct GlmVecCodec {
  template <class V>
  static void Load(V& v, const Json& j, FieldContext&) {
    if (!j.is_array()) throw FieldError("expected a list of numbers, got " + std::string(j.type_name()));
    V read = v;  // all or nothing: a bad element keeps the whole default
    for (int i = 0; i < N && i < int(j.size()); ++i) {
      if (!j[i].is_number()) throw FieldError("element " + std::to_string(i) + " is not a number");
      read[i] = CheckedNumber<float>(j[i]);
    }
    v = read;
  }
  template <class V>
  static Json Save(const V& v, FieldContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldCodec<Vec2> : GlmVecCodec<2>, PlainCopy<Vec2> {};
template <>
struct FieldCodec<Vec3> : GlmVecCodec<3>, PlainCopy<Vec3> {};
template <>
struct FieldCodec<Vec4> : GlmVecCodec<4>, PlainCopy<Vec4> {};

// Rotations are written as Euler angles [x, y, z] in degrees; four numbers are read as x, y, z, w.
template <>
struct FieldCodec<Quat> : PlainCopy<Quat> {
  static void Load(Quat& v, const Json& j, FieldContext&);
  static Json Save(const Quat& v, FieldContext&);
};

// Colours: [r, g, b, a] in [0, 1], or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
  static void Load(Color& v, const Json& j, FieldContext&);
  static Json Save(const Color& v, FieldContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Load(std::vector<T>& v, const Json& j, FieldContext& c) {
    if (!j.is_array()) throw FieldError("expected a list, got " + std::string(j.type_name()));
    std::vector<T> read(j.size());  // all or nothing, like every field
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Load(read[i], j[i], c);
    v = std::move(read);
  }
  static Json Save(const std::vector<T>& v, FieldContext& c) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Save(e, c));
    return a;
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, FieldContext& c) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], c);
  }
};

// References to scene objects and components, written as paths from the template's root.
// A component reference takes the first component of its type on the object at that path.
struct RefCodecBase {
  static GameObject* LoadObject(const Json& j, FieldContext& c);
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void Load(Ref<T>& v, const Json& j, FieldContext& c);
  static Json Save(const Ref<T>& v, FieldContext& c);
  static void Copy(Ref<T>& d, const Ref<T>& s, FieldContext& c);
};

// Captures one component's declared fields as JSON (for the dump and debugging).
class FieldSaver : public FieldVisitor {
 public:
  explicit FieldSaver(FieldContext& ctx) : ctx_(ctx) {}
  void Visit(const char* name, void* field, const FieldOps& ops) override { out[name] = ops.save(field, ctx_); }
  Json out = Json::object();

 private:
  FieldContext& ctx_;
};

// Applies the fields present in a JSON object; absent fields keep their defaults.
class FieldLoader : public FieldVisitor {
 public:
  FieldLoader(const Json& values, FieldContext& ctx) : values_(values), ctx_(ctx) {}
  void Visit(const char* name, void* field, const FieldOps& ops) override;
  void Refused(const char* name, const std::string& why) override;
  std::vector<std::string> used;

 private:
  const Json& values_;
  FieldContext& ctx_;
};

// Copies fields between two components of the same type, one visit per side.
class FieldCollector : public FieldVisitor {
 public:
  struct Entry {
    const char* name;
    void* field;
    const FieldOps* ops;
  };
  void Visit(const char* name, void* field, const FieldOps& ops) override {
    entries.push_back({name, field, &ops});
  }
  std::vector<Entry> entries;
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
// A record type becomes a field type with
//   template <> struct plat::FieldCodec<MyRecord> : plat::RecordFields<MyRecord> {};
// once it offers `void Fields(plat::FieldVisitor&)`.

void CopyFields(Component& dst, Component& src, FieldContext& ctx);
void LoadFields(Component& dst, const Json& values, FieldContext& ctx);
Json SaveFields(Component& src, FieldContext& ctx);

}  // namespace plat

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace plat {

template <class T>
void FieldCodec<Ref<T>>::Load(Ref<T>& v, const Json& j, FieldContext& c) {
  GameObject* o = RefCodecBase::LoadObject(j, c);
  if (!o) {
    v.reset();
    return;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    v = Ref<T>(o);
  } else if constexpr (std::is_same_v<T, Transform>) {
    static_assert(!std::is_same_v<T, Transform>, "Reference a GameObject instead of a Transform");
  } else {
    v = Ref<T>(o->GetComponent<T>());
  }
}

template <class T>
Json FieldCodec<Ref<T>>::Save(const Ref<T>& v, FieldContext& c) {
  T* t = v.get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return c.PathOf(t);
  } else {
    return c.PathOf(t->gameObject());
  }
}

template <class T>
void FieldCodec<Ref<T>>::Copy(Ref<T>& d, const Ref<T>& s, FieldContext& c) {
  T* t = s.get();
  if (!t) {
    d.reset();
    return;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    d = Ref<T>(c.MapObject(t));
  } else {
    d = Ref<T>(static_cast<T*>(c.MapComponent(t)));
  }
}

}  // namespace plat
