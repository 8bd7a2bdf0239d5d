/*
 * Computes the texture region and shape of sprites, and keeps a process-wide table from which
 * loaded data looks them up by name.
 */
#include "platform/ui/sprite.h"

#include "platform/core/log.h"

namespace plat {
namespace {
std::map<std::string, SpriteRef>& Table() {
  // Built on first use, so it is ready even when called during static initialisation.
  static std::map<std::string, SpriteRef> table;
  return table;
}
}  // namespace

UiRect Sprite::uvRect() const {
  // A 64 by 32 region at (64, 32) in a 256 by 128 image gives 0.25 for all four numbers.
  if (!image || image->empty() || pixelRect.width <= 0 || pixelRect.height <= 0) return {0, 0, 1, 1};
  float w = float(image->width), h = float(image->height);
  return {pixelRect.x / w, pixelRect.y / h, pixelRect.width / w, pixelRect.height / h};
}

float Sprite::aspect() const {
  if (pixelRect.width > 0 && pixelRect.height > 0) return pixelRect.width / pixelRect.height;
  if (image && !image->empty()) return float(image->width) / float(image->height);
  return 1;
}

void SpriteLibrary::Add(SpriteRef sprite) {
  // A sprite with a name already in use replaces the entry; holders of the old one keep it alive
  // through their shared pointer.
  if (sprite) Table()[sprite->name] = std::move(sprite);
}

SpriteRef SpriteLibrary::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second;
}

void SpriteLibrary::Clear() { Table().clear(); }

// The result is not entered in the library; that takes a call to Add.
SpriteRef SpriteLibrary::FromImage(std::string name, std::shared_ptr<Image> image) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->image = std::move(image);
  return s;
}

void FieldCodec<SpriteRef>::Load(SpriteRef& v, const Json& j, FieldContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  // A value of the wrong type leaves the field as it was, while an unknown name sets it to null.
  if (!j.is_string()) return;
  v = SpriteLibrary::Find(j.get<std::string>());
  if (!v) Log::Warning("No sprite named \"" + j.get<std::string>() + "\"" + c.Where());
}

}  // namespace plat
