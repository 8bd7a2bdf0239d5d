#include "platform/render/picture_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math/rotation.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace plat {
namespace {

// Active as far as the root: the root itself may sit under an inactive holder, so that a
// template can be pictured without waking its components.
bool ShownBelow(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent()) {
    if (!o->activeSelf()) return false;
    if (o == root) return true;
  }
  return true;
}

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

float Edge(const Vec2& a, const Vec2& b, const Vec2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

std::vector<PictureTriangle> CollectPictureTriangles(GameObject& root, const PictureView& view) {
  std::vector<Renderer*> renderers;
  root.GetComponentsInChildren<Renderer>(renderers, true);
  const Quat eye = math::FromEuler(view.pitchDegrees, 180.0f + view.yawDegrees, 0);
  const Quat toView = glm::inverse(eye);
  const Vec3 light = glm::normalize(view.lightDirection);
  std::vector<PictureTriangle> out;
  for (Renderer* r : renderers) {
    if (!r->enabled() || !ShownBelow(r->gameObject(), &root)) continue;
    Drawable d;
    if (!r->GetDrawable(d) || !d.mesh) continue;
    const Mat4 toWorld = r->gameObject()->transform().localToWorldMatrix() * d.localMatrix;
    const auto& v = d.mesh->vertices();
    const auto& t = d.mesh->triangles();
    const auto& colors = d.mesh->colors();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
      Vec3 w[3];
      for (int k = 0; k < 3; ++k) w[k] = Vec3(toWorld * Vec4(v[t[i + k]], 1.0f));
      Vec3 n = glm::cross(w[1] - w[0], w[2] - w[0]);
      const float len = glm::length(n);
      if (len < 1e-9f) continue;
      n /= len;
      const float lit = 0.42f + 0.58f * std::max(0.0f, glm::dot(n, -light));
      Color c = d.color;
      if (colors.size() == v.size()) {
        const Color& vc = colors[t[i]];
        c = {c.r * vc.r, c.g * vc.g, c.b * vc.b, c.a * vc.a};
      }
      c = {c.r * lit, c.g * lit, c.b * lit, d.transparent ? std::min(c.a, 0.85f) : 1.0f};
      out.push_back({toView * w[0], toView * w[1], toView * w[2], c});
    }
  }
  return out;
}

std::shared_ptr<Image> RasterizePicture(GameObject& root, const PictureView& view) {
  return RasterizeTriangles(CollectPictureTriangles(root, view), view);
}

std::shared_ptr<Image> RasterizeTriangles(const std::vector<PictureTriangle>& tris, const PictureView& view) {
  if (tris.empty() || view.width <= 0 || view.height <= 0) return nullptr;
  Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  for (const PictureTriangle& t : tris) {
    for (const Vec3& p : {t.a, t.b, t.c}) {
      lo = glm::min(lo, Vec2(p));
      hi = glm::max(hi, Vec2(p));
    }
  }
  const float usableW = view.width * (1 - 2 * view.margin), usableH = view.height * (1 - 2 * view.margin);
  const float scale = std::min(usableW / std::max(hi.x - lo.x, 1e-4f), usableH / std::max(hi.y - lo.y, 1e-4f));
  const Vec2 centre = (lo + hi) * 0.5f;
  auto toPixel = [&](const Vec3& p) {
    return Vec2(view.width * 0.5f + (p.x - centre.x) * scale, view.height * 0.5f - (p.y - centre.y) * scale);
  };

  auto image = std::make_shared<Image>(view.width, view.height);
  std::vector<float> depth(size_t(view.width) * view.height, std::numeric_limits<float>::max());
  for (const PictureTriangle& t : tris) {
    const Vec2 a = toPixel(t.a), b = toPixel(t.b), c = toPixel(t.c);
    const float area = Edge(a, b, c);
    if (std::abs(area) < 1e-6f) continue;
    // The pixels whose centres lie within the triangle's box.
    const int x0 = std::max(0, int(std::ceil(std::min({a.x, b.x, c.x}) - 0.5f)));
    const int x1 = std::min(view.width - 1, int(std::floor(std::max({a.x, b.x, c.x}) - 0.5f)));
    const int y0 = std::max(0, int(std::ceil(std::min({a.y, b.y, c.y}) - 0.5f)));
    const int y1 = std::min(view.height - 1, int(std::floor(std::max({a.y, b.y, c.y}) - 0.5f)));
    // Along a row each weight only grows, only falls or stays, so the pixels inside are one run
    // (exactly so in floating point too: each step of the sums below keeps the order of x). Its
    // start is near the first pixel where every growing weight is no longer negative, found by
    // halving; the first pixel out after the run ends the row. Thin slanted triangles (bevels,
    // wheel sides) otherwise cost their whole bounding box.
    const bool grows[3] = {(c.y - b.y) * area < 0, (a.y - c.y) * area < 0, (b.y - a.y) * area < 0};
    const auto weights = [&](int x, int y, float w[3]) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      w[0] = Edge(b, c, p) / area;
      w[1] = Edge(c, a, p) / area;
      w[2] = Edge(a, b, p) / area;
    };
    const auto grownIn = [&](int x, int y) {
      float w[3];
      weights(x, y, w);
      return !(grows[0] && w[0] < 0) && !(grows[1] && w[1] < 0) && !(grows[2] && w[2] < 0);
    };
    for (int y = y0; y <= y1; ++y) {
      int start = x0, end = x1 + 1;  // the first x with every growing weight in lies in [start, end]
      // (Halving pays only across wide boxes; a narrow row is scanned from its start.)
      while (end - start > 8) {
        const int mid = start + (end - start) / 2;
        if (grownIn(mid, y)) end = mid;
        else start = mid + 1;
      }
      bool entered = false;
      for (int x = start; x <= x1; ++x) {
        // Both windings are drawn: the pictures need no back-face culling.
        float w[3];
        weights(x, y, w);
        if (w[0] < 0 || w[1] < 0 || w[2] < 0) {
          if (entered) break;
          continue;
        }
        entered = true;
        const float z = w[0] * t.a.z + w[1] * t.b.z + w[2] * t.c.z;
        float& zb = depth[size_t(y) * view.width + x];
        if (z >= zb) continue;
        zb = z;
        uint8_t* px = image->At(x, y);
        px[0] = Byte(t.color.r);
        px[1] = Byte(t.color.g);
        px[2] = Byte(t.color.b);
        px[3] = Byte(t.color.a);
      }
    }
  }
  image->MarkChanged();
  return image;
}

std::shared_ptr<Image> SilhouetteOf(const Image& picture, const Color& color) {
  auto out = std::make_shared<Image>(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      uint8_t* o = out->At(x, y);
      o[0] = Byte(color.r);
      o[1] = Byte(color.g);
      o[2] = Byte(color.b);
      o[3] = uint8_t(picture.At(x, y)[3] * std::clamp(color.a, 0.0f, 1.0f));
    }
  }
  out->MarkChanged();
  return out;
}

}  // namespace plat
