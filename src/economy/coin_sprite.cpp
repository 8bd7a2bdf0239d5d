#include "economy/coin_sprite.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/ui/sprite.h"

namespace {
// A gold disc with a darker rim and a lighter inner face, edges smoothed over one pixel.
std::shared_ptr<plat::Image> DrawCoin(int size) {
  auto image = std::make_shared<plat::Image>(size, size);
  const float c = (size - 1) * 0.5f;
  const float outer = size * 0.5f - 1;
  const float rim = outer * 0.8f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x - c, y - c);
      const float alpha = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
      const float face = std::clamp(rim - d + 0.5f, 0.0f, 1.0f);
      const float light = 1.0f - 0.25f * (y / float(size));  // lit from above
      std::uint8_t* p = image->At(x, y);
      p[0] = std::uint8_t(std::lerp(214.0f, 252.0f, face) * light);
      p[1] = std::uint8_t(std::lerp(140.0f, 196.0f, face) * light);
      p[2] = std::uint8_t(std::lerp(20.0f, 40.0f, face) * light);
      p[3] = std::uint8_t(alpha * 255);
    }
  }
  image->MarkChanged();
  return image;
}
}  // namespace

void EnsureCoinSprite() {
  if (plat::SpriteLibrary::Find(kCoinSpriteName)) return;
  plat::SpriteLibrary::Add(plat::SpriteLibrary::FromImage(kCoinSpriteName, DrawCoin(64)));
}

// Scenes name the sprite in their data, so it exists before any scene loads.
namespace {
const bool kCoinSpriteAdded = (EnsureCoinSprite(), true);
}  // namespace
