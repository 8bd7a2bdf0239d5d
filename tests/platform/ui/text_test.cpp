#include <gtest/gtest.h>

#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "ui_fixture.h"

using namespace plat;

namespace {
using UiDraw = plat::test::UiFixture;

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"), (std::u32string{U'A', U'é', U'あ', U'\U0001F600'}));
  EXPECT_EQ(DecodeUtf8("\xE3\x81"), std::u32string(1, 0xFFFD));         // cut off at the end
  EXPECT_EQ(DecodeUtf8("\xE3\x81z"), (std::u32string{0xFFFD, U'z'}));    // cut off mid-text
  EXPECT_EQ(DecodeUtf8("a\x80z"), (std::u32string{U'a', 0xFFFD, U'z'}));  // stray continuation
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));     // overlong slash
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").front(), char32_t(0xFFFD));          // surrogate
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FontLibrary::Instance().EnsureLoaded()) << "fonts missing"; }
  TextLayout Layout(std::string_view s, TextSettings settings, LocalRect rect = {{-500, -500}, {1000, 1000}}) {
    TextLayout out;
    LayoutText(DecodeUtf8(s), settings, rect, out);
    return out;
  }
};

// Best fit tries several sizes; measuring one must not draw its glyphs into the atlas (each
// drawn glyph costs the frame its rasterising and an upload), and must measure what drawing
// would lay out.
TEST_F(TextLayoutTest, MeasuringLaysOutLikeDrawingWithoutTouchingTheAtlas) {
  FontLibrary& fonts = FontLibrary::Instance();
  const std::u32string text = DecodeUtf8("Quartz jinx, \u00c5 \u00e6 wrap me across lines");
  TextSettings s;
  s.horizontalOverflow = HorizontalWrapMode::Wrap;
  const LocalRect rect{{0, 0}, {160, 400}};
  for (int size : {13, 41, 89}) {  // sizes no other test draws at
    s.fontSize = size;
    const auto held = fonts.atlas().version;
    TextLayout measured;
    LayoutText(text, s, rect, measured, /*placeGlyphs=*/false);
    EXPECT_EQ(fonts.atlas().version, held) << size;
    EXPECT_TRUE(measured.glyphs.empty()) << size;
    TextLayout drawn;
    LayoutText(text, s, rect, drawn);
    EXPECT_NE(fonts.atlas().version, held) << size;
    EXPECT_EQ(measured.width, drawn.width) << size;
    EXPECT_EQ(measured.height, drawn.height) << size;
    EXPECT_EQ(measured.lineWidths, drawn.lineWidths) << size;
  }
}

TEST_F(TextLayoutTest, BestFitDrawsNoGlyphsAtTheSizesItTries) {
  FontLibrary& fonts = FontLibrary::Instance();
  const auto held = fonts.atlas().version;
  TextSettings s;
  const int size = BestFitSize(DecodeUtf8("Zephyr"), s, {{0, 0}, {300, 300}}, 5, 211);
  EXPECT_GT(size, 5);
  EXPECT_EQ(fonts.atlas().version, held);
}

// A new glyph marks only its own rows of the atlas as changed, so the renderer copies a band, not
// the whole 2048-pixel atlas, each time a text needs a glyph it has not drawn before.
TEST_F(TextLayoutTest, ANewGlyphChangesOnlyItsRowsOfTheAtlas) {
  FontLibrary& fonts = FontLibrary::Instance();
  const auto held = fonts.atlas().version;
  const GlyphInfo& g = fonts.Glyph(U'\u00c6', 97);  // a size no other test uses
  ASSERT_GT(g.height, 0);
  int top = 0, bottom = 0;
  ASSERT_TRUE(fonts.atlas().RowsChangedSince(held, top, bottom));
  const int glyphTop = int(g.uv.y * FontLibrary::kAtlasSize + 0.5f);
  EXPECT_LE(top, glyphTop);
  EXPECT_GE(bottom, glyphTop + g.height);
  EXPECT_LE(bottom - top, g.height);
}

TEST_F(TextLayoutTest, JapaneseGlyphsComeFromTheFallbackFont) {
  TextSettings s;
  s.fontSize = 40;
  TextLayout latin = Layout("Retry", s);
  TextLayout japanese = Layout("リトライ", s);
  ASSERT_EQ(latin.glyphs.size(), 5u);
  ASSERT_EQ(japanese.glyphs.size(), 4u);
  for (auto& g : latin.glyphs) EXPECT_EQ(g.face, 0);
  for (auto& g : japanese.glyphs) EXPECT_EQ(g.face, 1);
  TextLayout mixed = Layout("Lv 5 レベル", s);
  EXPECT_EQ(mixed.glyphs.front().face, 0);
  EXPECT_EQ(mixed.glyphs.back().face, 1);
  // East Asian glyphs are about a full em wide.
  EXPECT_NEAR(japanese.width / 4, 40, 8);
}

TEST_F(TextLayoutTest, WidthScalesWithSizeAndNotWithPixelDensity) {
  TextSettings s;
  s.fontSize = 20;
  float w20 = Layout("Plimtor", s).width;
  s.fontSize = 40;
  float w40 = Layout("Plimtor", s).width;
  EXPECT_NEAR(w40, 2 * w20, w20 * 0.08f);
  s.pixelsPerUnit = 2.5f;  // a denser screen rasterises bigger glyphs, same layout width
  EXPECT_NEAR(Layout("Plimtor", s).width, w40, w40 * 0.05f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenEastAsianCharacters) {
  TextSettings s;
  s.fontSize = 40;
  float oneWord = Layout("Continue", s).width;
  LocalRect narrow{{0, 0}, {oneWord * 1.2f, 1000}};
  EXPECT_EQ(Layout("Continue Continue Continue", s, narrow).lineCount(), 3);
  // Japanese has no spaces and still wraps.
  LocalRect fourEm{{0, 0}, {170, 1000}};
  TextLayout j = Layout("続けるにはタップしてください", s, fourEm);
  EXPECT_GE(j.lineCount(), 3);
  for (float w : j.lineWidths) EXPECT_LE(w, 170.01f);
  // No wrapping when overflowing horizontally; explicit breaks still break.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(Layout("Continue Continue Continue", s, narrow).lineCount(), 1);
  EXPECT_EQ(Layout("A\nB", s, narrow).lineCount(), 2);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheRectangle) {
  TextSettings s;
  s.fontSize = 30;
  LocalRect r{{-200, -100}, {400, 200}};
  auto spanX = [](const TextLayout& l) {
    float lo = 1e9f, hi = -1e9f;
    for (auto& g : l.glyphs) {
      lo = std::min(lo, g.min.x);
      hi = std::max(hi, g.min.x + g.size.x);
    }
    return std::pair{lo, hi};
  };
  s.alignment = TextAnchor::UpperLeft;
  EXPECT_NEAR(spanX(Layout("Retry", s, r)).first, -200, 4);
  s.alignment = TextAnchor::MiddleRight;
  EXPECT_NEAR(spanX(Layout("Retry", s, r)).second, 200, 4);
  s.alignment = TextAnchor::MiddleCenter;
  auto [lo, hi] = spanX(Layout("Retry", s, r));
  EXPECT_NEAR(lo + hi, 0, 4);
  s.alignment = TextAnchor::LowerCenter;
  float bottom = 1e9f;
  for (auto& g : Layout("Retry", s, r).glyphs) bottom = std::min(bottom, g.min.y);
  EXPECT_GT(bottom, -100);
  EXPECT_LT(bottom, -60);
}

TEST_F(TextLayoutTest, TruncateDropsLinesThatDoNotFit) {
  TextSettings s;
  s.fontSize = 40;
  LocalRect oneLine{{0, 0}, {1000, 55}};
  EXPECT_EQ(Layout("A\nB\nC", s, oneLine).lineCount(), 1);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(Layout("A\nB\nC", s, oneLine).lineCount(), 3);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s;
  LocalRect box{{0, 0}, {300, 60}};
  int size = BestFitSize(DecodeUtf8("Tap to spin"), s, box, 10, 80);
  s.fontSize = size;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout fits = Layout("Tap to spin", s, box);
  EXPECT_LE(fits.height, 60.01f);
  EXPECT_LE(fits.width, 300.01f);
  s.fontSize = size + 1;
  TextLayout bigger = Layout("Tap to spin", s, box);
  EXPECT_TRUE(bigger.height > 60 || bigger.width > 300);
  EXPECT_GT(size, 10);
  EXPECT_LT(size, 80);
}

TEST_F(UiDraw, TextDrawsGlyphQuadsFromTheAtlas) {
  RectTransform* rt = AddRect("Score", nullptr, {600, 100});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->SetText("12 コイン");
  t->fontSize = 48;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = {1, 1, 0, 0.5f};
  UiDrawList list;
  UiSystem::BuildDrawList(engine.scene(), list);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, &FontLibrary::Instance().atlas());
  EXPECT_EQ(list.vertices.size(), 5u * 4);  // five glyphs with ink (not the space), four corners each
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 1, 0, 0.5f));
  for (auto& v : list.vertices) EXPECT_TRUE(Contains(rt->screenRect(), v.position));
}

}  // namespace
