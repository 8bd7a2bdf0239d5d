/*
 * Draws an image by stretching one shared unit quad to the picture's size in local units. Bounds
 * and drawing both start from size(), where zero means there is nothing to draw. The material is
 * filled in first, then its colour is multiplied by the sprite's and its texture, UVs and switches
 * are replaced.
 */
#include "platform/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/fields.h"
#include "platform/render/mesh_generators.h"

namespace plat {

PLAT_REGISTER_COMPONENT(SpriteRenderer);

Vec2 SpriteRenderer::size() const {
  if (!sprite || sprite->empty() || pixelsPerUnit <= 0) return Vec2(0);
  // A 200 x 100 image at 100 pixels per unit measures 2 x 1.
  return Vec2(float(sprite->width), float(sprite->height)) / pixelsPerUnit;
}

bool SpriteRenderer::GetLocalBounds(Bounds& out) const {
  const Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return false;
  out = Bounds(Vec3(0), Vec3(s.x, s.y, 0));
  return true;
}

bool SpriteRenderer::GetDrawable(Drawable& out) const {
  const Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return false;
  static const MeshPtr quad = meshgen::Quad(Vec2(1));
  FillFromMaterial(out);
  out.mesh = quad.get();
  out.localMatrix = glm::scale(Mat4(1.0f), Vec3(s.x, s.y, 1.0f));
  out.texture = sprite.get();
  out.color = Color(out.color.r * color.r, out.color.g * color.g, out.color.b * color.b, out.color.a * color.a);
  // The quad's UV v runs bottom to top; image rows run top to bottom.
  out.uvScale = Vec2(flipX ? -1.0f : 1.0f, flipY ? 1.0f : -1.0f);
  // The offset of 1 brings a negated coordinate back into 0 to 1: unflipped, v 0 becomes 1, the
  // last image row.
  out.uvOffset = Vec2(flipX ? 1.0f : 0.0f, flipY ? 0.0f : 1.0f);
  out.unlit = true;
  out.transparent = true;
  return true;
}

void SpriteRenderer::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("color", color);
  f("pixelsPerUnit", pixelsPerUnit);
  f("flipX", flipX);
  f("flipY", flipY);
}

}  // namespace plat
