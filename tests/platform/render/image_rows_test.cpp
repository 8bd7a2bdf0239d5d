#include <utility>
#include <vector>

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
      {"more bands than are remembered: all the rows written since the whole change",
       [](Image& i) { for (int k = 0; k < 33; ++k) i.MarkRowsChanged(k + 20, k + 21); }, true, 0, 64},
      {"more bands than are remembered after a whole change",
       [](Image& i) { i.MarkChanged(); for (int k = 0; k < 33; ++k) i.MarkRowsChanged(k, k + 1); }, false, 0, 0},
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

// The same rows as separate bands: glyphs on shelves far apart are copied as thin bands, not as
// everything between them.
TEST(ImageRows, TheBandsChangedSinceAVersionStayApartUnlessTheyOverlap) {
  using Bands = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    void (*change)(Image&);
    bool known;
    Bands bands;
  };
  const Case cases[] = {
      {"nothing", [](Image&) {}, true, {}},
      {"two bands apart, bottom first", [](Image& i) { i.MarkRowsChanged(40, 50); i.MarkRowsChanged(5, 8); }, true,
       {{5, 8}, {40, 50}}},
      {"overlapping and touching bands join",
       [](Image& i) { i.MarkRowsChanged(10, 20); i.MarkRowsChanged(15, 30); i.MarkRowsChanged(30, 32); }, true,
       {{10, 32}}},
      {"an empty band adds nothing", [](Image& i) { i.MarkRowsChanged(70, 80); i.MarkRowsChanged(3, 4); }, true,
       {{3, 4}}},
      {"a whole change in between", [](Image& i) { i.MarkRowsChanged(1, 2); i.MarkChanged(); }, false, {}},
      {"more bands than are remembered: one span",
       [](Image& i) { for (int k = 0; k < 33; ++k) i.MarkRowsChanged(k + 20, k + 21); }, true, {{0, 64}}},
  };
  for (const Case& c : cases) {
    Image image(16, 64);
    image.MarkRowsChanged(0, 64);
    const auto held = image.version;
    c.change(image);
    Bands bands{{-1, -1}};
    EXPECT_EQ(image.BandsChangedSince(held, bands), c.known) << c.what;
    if (c.known) EXPECT_EQ(bands, c.bands) << c.what;
  }
}

// A new texture of a picture that is blank but for a few bands (the glyph atlas at first) is
// cleared on the card and gets only those bands.
TEST(ImageRows, TheRowsWrittenSinceAPictureWasBlankAreKnownUntilItChangesWhole) {
  Image image(16, 64);
  int top = -1, bottom = -1;
  ASSERT_TRUE(image.RowsWrittenSinceBlank(top, bottom));
  EXPECT_EQ(bottom - top, 0);
  for (int k = 0; k < 40; ++k) image.MarkRowsChanged(10 + k / 8, 12 + k / 8);
  ASSERT_TRUE(image.RowsWrittenSinceBlank(top, bottom));
  EXPECT_EQ(top, 10);
  EXPECT_EQ(bottom, 16);
  image.Fill(1, 2, 3, 4);
  EXPECT_FALSE(image.RowsWrittenSinceBlank(top, bottom));
  image.Resize(16, 8);
  EXPECT_TRUE(image.RowsWrittenSinceBlank(top, bottom));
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
