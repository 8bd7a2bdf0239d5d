/*
 * Box-filters an RGBA8 level to half size, so repeated calls walk a mip chain down to 1 x 1.
 */
#include "platform/render/mip_chain.h"

#include <algorithm>

namespace plat {

bool HalveRgba8(const std::uint8_t* pixels, int width, int height, std::vector<std::uint8_t>& out, int& outWidth,
                int& outHeight) {
  if (!pixels || (width <= 1 && height <= 1)) return false;
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  // This may reallocate, so pixels must not point into out.
  out.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Height 5 gives h = 2, reading rows 0 to 3; height 1 clamps y1 back to row 0.
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const std::uint8_t* a = pixels + (size_t(y0) * width + x0) * 4;
      const std::uint8_t* b = pixels + (size_t(y0) * width + x1) * 4;
      const std::uint8_t* c = pixels + (size_t(y1) * width + x0) * 4;
      const std::uint8_t* d = pixels + (size_t(y1) * width + x1) * 4;
      std::uint8_t* o = &out[(size_t(y) * w + x) * 4];
      // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1.
      for (int k = 0; k < 4; ++k) o[k] = std::uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  outWidth = w;
  outHeight = h;
  return true;
}

}  // namespace plat
