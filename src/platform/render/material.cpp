/*
 * Creates materials with unique ids, keeps the named ones in a process-wide library, and reads and
 * writes them as template JSON. Loading by name edits the library's own object, so settings in one
 * template reach everything that shares the name.
 */
#include "platform/render/material.h"

#include <map>

#include "platform/render/pattern_texture.h"

namespace plat {

namespace {
std::uint64_t NextMaterialId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Material::Material(std::string n, Color c) : name(std::move(n)), color(c), id_(NextMaterialId()) {}

// The constructor gives the copy a new id. The texture is shared by pointer, not duplicated. A new
// setting must be added here by hand.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(name + " (Instance)", color);
  copy->mainTexture = mainTexture;
  copy->textureScale = textureScale;
  copy->textureOffset = textureOffset;
  copy->unlit = unlit;
  copy->transparent = transparent;
  return copy;
}

std::shared_ptr<Material> Material::Named(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Material>> library;
  // A first ask inserts a null pointer, which the reference then fills in place.
  auto& slot = library[name];
  if (!slot) slot = std::make_shared<Material>(name);
  return slot;
}

std::shared_ptr<Material> Material::Default() {
  static auto material = std::make_shared<Material>("Default");
  return material;
}

// Null clears the pointer, and a value that is neither null, string nor object leaves it as it
// was. Absent keys keep what a shared material already has.
void FieldCodec<MaterialPtr>::Load(MaterialPtr& v, const Json& j, FieldContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (j.is_string()) {
    v = Material::Named(j.get<std::string>());
    return;
  }
  if (!j.is_object()) return;
  auto name = j.find("name");
  v = (name != j.end() && name->is_string()) ? Material::Named(name->get<std::string>())
                                              : std::make_shared<Material>("Material");
  if (auto it = j.find("color"); it != j.end()) FieldCodec<Color>::Load(v->color, *it, c);
  if (auto it = j.find("unlit"); it != j.end() && it->is_boolean()) v->unlit = it->get<bool>();
  if (auto it = j.find("transparent"); it != j.end() && it->is_boolean())
    v->transparent = it->get<bool>();
  if (auto it = j.find("texture"); it != j.end()) v->mainTexture = PatternTexture(*it);
  if (auto it = j.find("textureScale"); it != j.end()) FieldCodec<Vec2>::Load(v->textureScale, *it, c);
}

Json FieldCodec<MaterialPtr>::Save(const MaterialPtr& v, FieldContext& c) {
  if (!v) return nullptr;
  return Json{{"name", v->name}, {"color", FieldCodec<Color>::Save(v->color, c)}};
}

}  // namespace plat
