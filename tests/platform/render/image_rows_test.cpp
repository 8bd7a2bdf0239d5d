#include <gtest/gtest.h>

#include "platform/render/image.h"

using plat::Image;

// What the renderer copies after a change: only the rows that changed since the version it holds,
// and everything when it cannot tell.
TEST(ImageRows, TheRowsChangedSinceAVersionAreTheUnionOfItsBands) {
  struct Case {
    const char* what;
    void (*change)(Image&);
    bool known;
    int top, bottom;
  };
  const Case cases[] = {
      {"nothing", [](Image&) {}, true, 0, 0},
      {"one band", [](Image& i) { i.MarkRowsChanged(10, 20); }, true, 10, 20},
      {"two bands apart", [](Image& i) { i.MarkRowsChanged(40, 50); i.MarkRowsChanged(5, 8); }, true, 5, 50},
      {"a band past the bottom", [](Image& i) { i.MarkRowsChanged(60, 90); }, true, 60, 64},
      {"a whole change after a band", [](Image& i) { i.MarkRowsChanged(1, 2); i.MarkChanged(); }, false, 0, 0},
      {"a band after a whole change", [](Image& i) { i.MarkChanged(); i.MarkRowsChanged(1, 2); }, false, 0, 0},
      {"as many bands as are remembered",
       [](Image& i) { for (int k = 0; k < 32; ++k) i.MarkRowsChanged(k, k + 1); }, true, 0, 32},
      {"more bands than are remembered",
       [](Image& i) { for (int k = 0; k < 33; ++k) i.MarkRowsChanged(k, k + 1); }, false, 0, 0},
  };
  for (const Case& c : cases) {
    Image image(16, 64);
    image.MarkRowsChanged(0, 64);  // bands from before the version held do not count
    const auto held = image.version;
    c.change(image);
    int top = -1, bottom = -1;
    EXPECT_EQ(image.RowsChangedSince(held, top, bottom), c.known) << c.what;
    if (!c.known) continue;
    EXPECT_EQ(top, c.top) << c.what;
    EXPECT_EQ(bottom, c.bottom) << c.what;
  }
}

TEST(ImageRows, AFreshOrResizedPictureIsCopiedWhole) {
  Image image(8, 8);
  int top = 0, bottom = 0;
  EXPECT_FALSE(image.RowsChangedSince(0, top, bottom));
  image.MarkRowsChanged(2, 3);
  const auto held = image.version;
  image.Resize(8, 16);
  EXPECT_FALSE(image.RowsChangedSince(held, top, bottom));
}
