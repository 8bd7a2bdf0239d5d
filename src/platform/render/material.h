#pragma once
// What a surface looks like: a main colour, an optional texture and two switches. Materials are
// shared by pointer; a change to a shared material shows on every object that draws with it.
// Renderer::material() gives one object its own copy instead.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/render/image.h"

namespace plat {

class Material {
 public:
  explicit Material(std::string name = "Material", Color color = Color::White());
  // A separate material with the same settings, named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  std::string name;
  Color color = Color::White();
  std::shared_ptr<Image> mainTexture;  // null: white
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  bool unlit = false;        // ignores lights and shadows
  bool transparent = false;  // alpha-blended, drawn after the opaque objects, far to near

  std::uint64_t id() const { return id_; }

  // The process-wide material of this name, made white on first ask. Templates that name a
  // material all get this one object, so recolouring it recolours them all.
  static std::shared_ptr<Material> Named(const std::string& name);
  static std::shared_ptr<Material> Default();

 private:
  std::uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

// In templates: "Paint" names a shared material; {"name": "Paint", "color": [1, 0, 0, 1],
// "unlit": false, "transparent": false, "texture": {"pattern": ...}, "textureScale": [u, v]} names
// it and sets it up (patterns: pattern_texture.h); an object without a name is a
// private material. Clones share the material.
template <>
struct FieldCodec<MaterialPtr> {
  static void Load(MaterialPtr& v, const Json& j, FieldContext& c);
  static Json Save(const MaterialPtr& v, FieldContext& c);
  static void Copy(MaterialPtr& dst, const MaterialPtr& src, FieldContext&) { dst = src; }
};

}  // namespace plat
