#pragma once
// A picture for the interface: a region of a CPU image. Sprites are shared by name through the
// sprite library, which is also how templates name them.
#include <map>
#include <memory>
#include <string>

#include "platform/core/fields.h"
#include "platform/render/image.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

struct Sprite {
  std::string name;
  std::shared_ptr<Image> image;
  UiRect pixelRect;  // region of the image in pixels (top-left origin); empty = the whole image
  // Left, top, right, bottom edges in image pixels that a sliced image keeps unstretched.
  Vec4 border{0};

  UiRect uvRect() const;
  // Width over height of the region (1 when unknown).
  float aspect() const;
};

using SpriteRef = std::shared_ptr<const Sprite>;

class SpriteLibrary {
 public:
  static void Add(SpriteRef sprite);
  // The sprite of that name, or null.
  static SpriteRef Find(const std::string& name);
  static void Clear();
  // A sprite over a whole image.
  static SpriteRef FromImage(std::string name, std::shared_ptr<Image> image);
};

// Saved as the sprite's name; loaded from the library (unknown names log a warning).
template <>
struct FieldCodec<SpriteRef> : PlainCopy<SpriteRef> {
  static void Load(SpriteRef& v, const Json& j, FieldContext& c);
  static Json Save(const SpriteRef& v, FieldContext&) { return v ? Json(v->name) : Json(nullptr); }
};

}  // namespace plat
