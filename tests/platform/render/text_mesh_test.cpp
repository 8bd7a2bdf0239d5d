/*
 * Checks the geometry TextMesh builds from a string: quads per visible glyph, bounds that follow
 * the anchor and character size, and nothing to draw for empty text. Each test changes the one
 * label the fixture creates, then queries it again.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/text_mesh.h"

using namespace plat;

namespace {
struct TextFixture : ::testing::Test {
  Engine engine;
  TextMesh* text = nullptr;
  void SetUp() override { text = engine.scene().CreateObject("Label")->AddComponent<TextMesh>(); }
};
}  // namespace

TEST_F(TextFixture, OneQuadPerVisibleGlyphIncludingJapanese) {
  text->SetText("A B");
  EXPECT_EQ(text->mesh().triangleCount(), 4);  // the space has no quad
  text->SetText("日本語");
  EXPECT_EQ(text->mesh().triangleCount(), 6);
  // Colours are per vertex: three glyphs with four corners each make 12.
  EXPECT_EQ(text->mesh().colors().size(), 12u);
  Drawable d;
  ASSERT_TRUE(text->GetDrawable(d));
  EXPECT_TRUE(d.transparent);
  ASSERT_NE(d.texture, nullptr);
  EXPECT_GT(d.texture->width, 0);
}

TEST_F(TextFixture, AnchorPlacesTheBlockAndSizeScalesIt) {
  text->SetText("Hello");
  text->anchor = TextAnchor::MiddleCenter;
  Bounds b;
  ASSERT_TRUE(text->GetLocalBounds(b));
  EXPECT_NEAR(b.center.x, 0, 0.05f);
  const float width = b.size().x;
  text->anchor = TextAnchor::LowerLeft;
  ASSERT_TRUE(text->GetLocalBounds(b));
  EXPECT_GE(b.min().x, -0.05f);
  EXPECT_GT(b.center.y, 0);
  text->characterSize = 2;
  ASSERT_TRUE(text->GetLocalBounds(b));
  // Width was measured under the other anchor, which moves the block without resizing it, so only
  // the character size accounts for the doubling.
  EXPECT_NEAR(b.size().x, width * 2, 0.05f * width);
}

TEST_F(TextFixture, EmptyTextDrawsNothing) {
  text->SetText("");
  Drawable d;
  EXPECT_FALSE(text->GetDrawable(d));
  Bounds b;
  EXPECT_FALSE(text->GetLocalBounds(b));
  EXPECT_FALSE(text->isVisible());
}
