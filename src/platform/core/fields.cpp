/*
 * Turns the declared fields of components into JSON and back, and copies them between components.
 * LoadFields, SaveFields and CopyFields each pass a visitor to the component's Fields, and the
 * visitor reaches the matching codec through the FieldOps it is given. A codec throws FieldError
 * on a value it cannot take; FieldLoader::Visit catches that, so the remaining fields still load.
 */
#include "platform/core/fields.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/named_colors.h"
#include "platform/math/rotation.h"

namespace plat {

namespace {
// The index must be below j.size(), since operator[] on a const JSON array does not check it;
// callers test the size first.
float Element(const Json& j, size_t i) {
  if (!j[i].is_number()) throw FieldError("element " + std::to_string(i) + " is not a number");
  return CheckedNumber<float>(j[i]);
}
}  // namespace

void FieldCodec<Quat>::Load(Quat& v, const Json& j, FieldContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected 3 Euler angles or 4 components");
  if (j.size() == 3) {
    v = math::FromEuler(Element(j, 0), Element(j, 1), Element(j, 2));
  } else {
    // The constructor takes w first but the list holds it last: [0, 0, 0, 1] gives w = 1.
    const Quat q(Element(j, 3), Element(j, 0), Element(j, 1), Element(j, 2));
    // Four zeros have no length to normalise by.
    if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) throw FieldError("a rotation of four zeros");
    v = math::Normalized(q);
  }
}

Json FieldCodec<Quat>::Save(const Quat& v, FieldContext&) {
  Vec3 e = math::ToEuler(v);
  return Json::array({e.x, e.y, e.z});
}

namespace {
// Writes out only on success. Six digits leave a at 255, so "#ff8000" gives about (1, 0.5, 0, 1).
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned r = 0, g = 0, b = 0, a = 255;
  if (s.size() == 7 && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
  if (s.size() == 9 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) != 4) return false;
  out = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  return true;
}
}  // namespace

void FieldCodec<Color>::Load(Color& v, const Json& j, FieldContext& c) {
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    if (!text.empty() && text[0] == '@') {
      if (!NamedColors::Resolve(text, v)) Log::Warning(c.Where(), "Unknown palette colour " + j.dump());
    } else if (!ParseHexColor(text, v)) {
      Log::Warning(c.Where(), "Bad colour " + j.dump());
    }
    return;
  }
  if (!j.is_array() || j.size() < 3) throw FieldError("expected [r, g, b, a] or \"#rrggbb\"");
  v = Color(Element(j, 0), Element(j, 1), Element(j, 2), j.size() > 3 ? Element(j, 3) : 1.0f);
}

Json FieldCodec<Color>::Save(const Color& v, FieldContext&) { return Json::array({v.r, v.g, v.b, v.a}); }

// Null is a valid empty reference and gives no warning. A null result makes the Ref codec reset
// its field, so a bad path clears the reference instead of keeping the default.
GameObject* RefCodecBase::LoadObject(const Json& j, FieldContext& c) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    Log::Warning(c.Where(), "A reference must be a path string, got " + j.dump());
    return nullptr;
  }
  GameObject* o = c.ResolveObject(j.get<std::string>());
  if (!o) Log::Warning(c.Where(), "Reference to a missing object \"" + j.get<std::string>() + "\"");
  return o;
}

void FieldLoader::Visit(const char* name, void* field, const FieldOps& ops) {
  auto it = values_.find(name);
  if (it == values_.end()) return;
  // Noted before loading, so a value that fails is not reported again by LoadFields as an unknown
  // field.
  used.emplace_back(name);
  // A component's "type" names the component; a field of that name only takes other values.
  if (it->is_string() && std::string_view(name) == "type") return;
  // A bad value costs that field its value, never the template or the process.
  try {
    ops.load(field, *it, ctx_);
  } catch (const std::exception& e) {
    Log::Error(ctx_.Where(), "Field \"" + std::string(name) + "\": " + e.what() + "; keeping its default");
  }
}

void FieldLoader::Refused(const char* name, const std::string& why) {
  Log::Error(ctx_.Where(), "Field \"" + std::string(name) + "\": " + why + "; keeping its default");
}

// Pairs entries by position, not name, and copies through untyped pointers, so both components
// must list the same fields in the same order.
void CopyFields(Component& dst, Component& src, FieldContext& ctx) {
  FieldCollector d, s;
  dst.Fields(d);
  src.Fields(s);
  size_t n = std::min(d.entries.size(), s.entries.size());
  for (size_t i = 0; i < n; ++i) d.entries[i].ops->copy(d.entries[i].field, s.entries[i].field, ctx);
}

void LoadFields(Component& dst, const Json& values, FieldContext& ctx) {
  if (!values.is_object()) return;
  FieldLoader loader(values, ctx);
  dst.Fields(loader);
  // Fewer names used than keys present means some key matched no field; only then are the keys
  // searched.
  if (loader.used.size() < values.size()) {
    for (auto it = values.begin(); it != values.end(); ++it) {
      bool known = std::find(loader.used.begin(), loader.used.end(), it.key()) != loader.used.end();
      if (!known && it.key() != "type" && it.key() != "enabled") {
        Log::Warning(ctx.Where(), std::string(dst.TypeName()) + " has no field \"" + it.key() + "\"");
      }
    }
  }
}

Json SaveFields(Component& src, FieldContext& ctx) {
  FieldSaver saver(ctx);
  src.Fields(saver);
  return saver.out;
}

}  // namespace plat
