#pragma once
// Halving an RGBA8 picture for the next mipmap level on the CPU. The driver can make mipmaps
// itself, but on a software renderer that is a chain of draws which also waits for everything
// queued before it, in the middle of a frame; halving a repeating pattern here costs well under
// a millisecond.
#include <cstdint>
#include <vector>

namespace plat {

// Writes the level below a `width` x `height` level into `out` (resized): each texel the mean of
// the 2 x 2 texels above it. A side of one texel is read twice; of an odd side the last row or
// column is left out, as a plain box filter does (the patterns are powers of two). Returns
// false, leaving `out` alone, once the level is 1 x 1.
bool HalveRgba8(const std::uint8_t* pixels, int width, int height, std::vector<std::uint8_t>& out, int& outWidth,
                int& outHeight);

}  // namespace plat
