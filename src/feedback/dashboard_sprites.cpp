#include "feedback/dashboard_sprites.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/image.h"
#include "platform/ui/sprite.h"

namespace {
constexpr int kSize = 128;

// White with the alpha of a smooth-edged band between the two radii (fractions of the half size).
std::shared_ptr<plat::Image> Band(float inner, float outer) {
  auto image = std::make_shared<plat::Image>(kSize, kSize);
  const float half = kSize * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
      const float edge = 1.5f / half;  // about one and a half pixels of soft edge
      const float a = std::clamp((outer - r) / edge, 0.0f, 1.0f) * std::clamp((r - inner) / edge, 0.0f, 1.0f);
      std::uint8_t* p = &image->pixels[(size_t(y) * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = std::uint8_t(std::lround(a * 255));
    }
  }
  image->MarkChanged();  // drawn whole: the renderer must not take it for a blank picture
  return image;
}
}  // namespace

void RegisterDashboardSprites() {
  if (!plat::SpriteLibrary::Find("DashboardDisc")) {
    plat::SpriteLibrary::Add(plat::SpriteLibrary::FromImage("DashboardDisc", Band(-1, 0.98f)));
  }
  if (!plat::SpriteLibrary::Find("DashboardRing")) {
    plat::SpriteLibrary::Add(plat::SpriteLibrary::FromImage("DashboardRing", Band(0.74f, 0.98f)));
  }
}

namespace {
// Before any scene loads, so templates can name them.
const bool kRegistered = [] {
  RegisterDashboardSprites();
  return true;
}();
}  // namespace
