#include <gtest/gtest.h>

#include <vector>

#include "platform/render/mip_chain.h"

using plat::HalveRgba8;

// Each texel below is the mean of the 2 x 2 above it, down to 1 x 1.
TEST(MipChain, HalvesDownToOneTexel) {
  // 4 x 2: a black and white checker of 1 x 1 cells, alpha rising along x.
  std::vector<std::uint8_t> level(4 * 2 * 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = &level[(y * 4 + x) * 4];
      p[0] = p[1] = p[2] = ((x + y) % 2) ? 255 : 0;
      p[3] = std::uint8_t(x * 60);
    }
  std::vector<std::uint8_t> out;
  int w = 4, h = 2;
  ASSERT_TRUE(HalveRgba8(level.data(), 4, 2, out, w, h));
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 1);
  EXPECT_EQ(out[0], 128);  // grey from the checker
  EXPECT_EQ(out[3], 30);   // alpha (0 + 60 + 0 + 60) / 4
  EXPECT_EQ(out[7], 150);  // (120 + 180 + 120 + 180) / 4
  std::vector<std::uint8_t> last;
  ASSERT_TRUE(HalveRgba8(out.data(), w, h, last, w, h));
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(last[3], 90);  // both texels of the 2 x 1 level, each counted twice
  std::vector<std::uint8_t> none;
  EXPECT_FALSE(HalveRgba8(last.data(), 1, 1, none, w, h));
  EXPECT_TRUE(none.empty());
}

// Odd sides never read past the end of the level: the last row and column are left out.
TEST(MipChain, OddSizesStayInsideTheLevel) {
  // 3 x 3 with one bright texel in the far corner.
  std::vector<std::uint8_t> level(3 * 3 * 4, 0);
  level[(2 * 3 + 2) * 4] = 200;
  std::vector<std::uint8_t> out;
  int w = 0, h = 0;
  ASSERT_TRUE(HalveRgba8(level.data(), 3, 3, out, w, h));
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(out[0], 0);  // the 2 x 2 block at the origin has no bright texel
  // A 1 x 3 column halves along y only.
  std::vector<std::uint8_t> column(1 * 3 * 4, 0);
  column[2 * 4] = 100;
  ASSERT_TRUE(HalveRgba8(column.data(), 1, 3, out, w, h));
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(out[0], 0);
}
