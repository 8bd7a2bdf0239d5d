#pragma once
// A picture on a quad in the world, facing the object's -z, sized by its pixels per unit.
#include <memory>

#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace plat {

class SpriteRenderer : public Renderer {
  PLAT_COMPONENT(SpriteRenderer)
 public:
  SpriteRenderer() { castShadows = false; }

  std::shared_ptr<Image> sprite;
  Color color = Color::White();
  float pixelsPerUnit = 100.0f;
  bool flipX = false;
  bool flipY = false;

  // The quad's size in local units.
  Vec2 size() const;
  bool GetLocalBounds(Bounds& out) const override;
  bool GetDrawable(Drawable& out) const override;
  void Fields(FieldVisitor& f) override;
};

}  // namespace plat
