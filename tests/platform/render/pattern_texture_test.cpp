/*
 * Builds small pattern images from JSON descriptions and checks them by reading single pixels.
 * Descriptions are tried directly through PatternTexture() and then through the material codec,
 * which has to hand the same kind of description on. Sizes are kept small so that the sampled
 * coordinates can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/pattern_texture.h"

using namespace plat;
using Json = nlohmann::json;

TEST(PatternTexture, EveryPatternIsAnOpaqueRepeatingTileSharedByEqualDescriptions) {
  for (const char* pattern : {"grain", "lanes", "gravel", "checker", "stripes", "water"}) {
    const Json d = {{"pattern", pattern}, {"color", "#4b505c"}, {"size", 32}};
    auto img = PatternTexture(d);
    ASSERT_TRUE(img) << pattern;
    EXPECT_EQ(img->width, 32) << pattern;
    EXPECT_TRUE(img->repeat) << pattern;
    for (size_t i = 3; i < img->pixels.size(); i += 4) ASSERT_EQ(img->pixels[i], 255) << pattern;
    // Compares pointers, not pixels: a second call must return the very same image.
    EXPECT_EQ(PatternTexture(d), img) << pattern << ": equal descriptions share one image";
  }
  // An unknown pattern name and a description that is not an object both give null.
  EXPECT_EQ(PatternTexture(Json{{"pattern", "marble"}}), nullptr);
  EXPECT_EQ(PatternTexture(Json("lanes")), nullptr);
}

TEST(PatternTexture, CheckerAlternatesItsTwoColoursAndLanesPaintTheCentreDash) {
  auto checker = PatternTexture(Json{{"pattern", "checker"}, {"color", "#000000"}, {"line", "#ffffff"},
                                     {"cells", 2}, {"size", 8}});
  // Two cells over 8 pixels are 4 pixels wide, so x = 1 and x = 5 fall in neighbouring cells, and
  // (5, 5) is one step both ways, back to the first colour.
  EXPECT_EQ(checker->At(1, 1)[0], 0);
  EXPECT_EQ(checker->At(5, 1)[0], 255);
  EXPECT_EQ(checker->At(5, 5)[0], 0);
  auto lanes = PatternTexture(Json{{"pattern", "lanes"}, {"color", "#202020"}, {"line", "#ffffff"},
                                   {"grain", 0.0}, {"size", 64}});
  EXPECT_GT(lanes->At(32, 32)[0], 240);  // the dash in the middle of the tile
  EXPECT_LT(lanes->At(32, 4)[0], 60);    // the gap at its ends
  EXPECT_LT(lanes->At(20, 32)[0], 60);   // plain asphalt beside it
}

TEST(PatternTexture, MaterialsTakeTheirTextureAndScaleFromTemplates) {
  MaterialPtr m;
  FieldContext context;
  FieldCodec<MaterialPtr>::Load(m, Json::parse(R"({"name": "PatternTestRoad", "texture": {"pattern": "grain"},
                                                    "textureScale": [1, 5]})"), context);
  ASSERT_TRUE(m->mainTexture);
  EXPECT_EQ(m->textureScale, Vec2(1, 5));
}
