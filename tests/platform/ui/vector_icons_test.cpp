/*
 * Checks icons drawn from JSON shape lists, their loading from a file as named sprites, and the
 * triangles of images cut into nine parts. Drawn icons are judged by single pixels, picked so that
 * the shapes' geometry tells which colour must be there. Sliced images are judged by their
 * vertices and total area.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/vector_icons.h"

using namespace plat;
using Json = nlohmann::json;

namespace {
int AlphaAt(const Image& img, int x, int y) { return img.At(x, y)[3]; }
}  // namespace

TEST(VectorIcons, ShapesPaintInOrderCutsEraseAndEdgesAreSmoothed) {
  const Json icon = Json::parse(R"({"size": 32, "shapes": [
      {"rect": [0, 0, 32, 32], "radius": 0, "color": "#ff0000"},
      {"circle": [16, 16], "r": 7.5, "color": "#0000ff"},
      {"circle": [16, 16], "r": 3, "cut": true}]})");
  auto img = DrawVectorIcon("test", icon);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->At(2, 2)[0], 255);   // the red square
  // The pixel lies about 5.5 from the centre, inside the disc's 7.5 but outside the hole's 3.
  EXPECT_EQ(img->At(16, 10)[2], 255); // the blue disc over it
  EXPECT_EQ(img->At(16, 10)[0], 0);
  EXPECT_EQ(AlphaAt(*img, 16, 16), 0);  // the hole
  // A pixel the disc's edge crosses is a blend, not one colour or the other.
  const std::uint8_t* edge = img->At(23, 16);
  // Column 23 spans 23 to 24 and the disc ends at 16 + 7.5 = 23.5, so about half the pixel is blue
  // over red.
  EXPECT_GT(edge[0], 20);
  EXPECT_GT(edge[2], 20);
}

TEST(VectorIcons, RoundedCornersArcsAndBadIconsAreLeftOut) {
  auto img = DrawVectorIcon("round", Json::parse(R"({"size": 40, "shapes": [
      {"rect": [0, 0, 40, 40], "radius": 12},
      {"ring": [20, 20], "r": 10, "width": 4, "from": 180, "to": 360, "color": "#000000"}]})"));
  ASSERT_TRUE(img);
  EXPECT_EQ(AlphaAt(*img, 0, 0), 0);     // the corner is rounded off
  EXPECT_EQ(AlphaAt(*img, 20, 0), 255);  // the edge's middle is not
  // The angles from 180 to 360 pass through 270, which points up here, so the arc crosses row 20 -
  // 10 = 10 and not row 30.
  EXPECT_EQ(img->At(20, 10)[0], 0);      // the arc's top half is painted (y runs down)
  EXPECT_EQ(img->At(20, 30)[0], 255);    // its bottom half is not
  // One unknown shape, or a polygon with only two points, makes the whole icon fail.
  EXPECT_EQ(DrawVectorIcon("bad", Json::parse(R"({"shapes": [{"star": [1, 2]}]})")), nullptr);
  EXPECT_EQ(DrawVectorIcon("bad", Json::parse(R"({"shapes": [{"polygon": [[1, 2], [3, 4]]}]})")), nullptr);
}

TEST(VectorIcons, TheFileRegistersSpritesWithTheirBorders) {
  const auto path = std::filesystem::temp_directory_path() / "plimtor-icons-test.json";
  std::ofstream(path) << R"({"icons": {"TestKey": {"size": 16, "border": [4, 5, 6, 7],
                               "shapes": [{"rect": [0, 0, 16, 16], "radius": 4}]},
                               "TestBroken": {"shapes": 3}}})";
  // TestBroken is skipped because its shapes are not a list, and that does not stop TestKey from
  // loading.
  EXPECT_EQ(LoadVectorIcons(path.string()), 1);
  SpriteRef s = SpriteLibrary::Find("TestKey");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->border, Vec4(4, 5, 6, 7));
  EXPECT_EQ(LoadVectorIcons((path.string() + ".missing")), 0);
  std::filesystem::remove(path);
}

TEST(SlicedImage, CornersKeepTheirSizeAndShrinkToFitASmallRect) {
  std::vector<FillVertex> out;
  const UiRect uv{0, 0, 1, 1};
  BuildSlicedTriangles(LocalRect{{0, 0}, {300, 100}}, uv, Vec4(20), Vec4(0.25f), out);
  ASSERT_EQ(out.size(), 9u * 6u);
  // Gaps or overlaps between the nine parts would change this sum.
  EXPECT_NEAR(TrianglesArea(out), 300 * 100, 1e-2);
  bool sawCorner = false;
  for (const FillVertex& v : out)
    if (v.position == Vec2(20, 20)) {
      sawCorner = true;
      EXPECT_NEAR(v.uv.x, 0.25f, 1e-6f);
      EXPECT_NEAR(v.uv.y, 0.75f, 1e-6f);  // local y up, image rows down
    }
  EXPECT_TRUE(sawCorner);
  out.clear();
  // Two 20-unit borders need 40 units and the rectangle has 30, so the corners must shrink to stay
  // inside it.
  BuildSlicedTriangles(LocalRect{{0, 0}, {30, 30}}, uv, Vec4(20), Vec4(0.25f), out);
  for (const FillVertex& v : out) {
    EXPECT_GE(v.position.x, 0);
    EXPECT_LE(v.position.x, 30);
  }
  EXPECT_NEAR(TrianglesArea(out), 30 * 30, 1e-2);
}
