#pragma once
// Laying out a string in a rectangle: UTF-8 decoding, line breaking (at spaces, and between
// East Asian characters, which have no spaces), alignment and the glyph quads to draw.
// Everything is in the rectangle's local units (y up); `pixelsPerUnit` says how many screen
// pixels one unit covers, so glyphs are rasterised at the size they appear.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/rect_transform.h"

namespace plat {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  float pixelsPerUnit = 1;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  int face = -1;   // which font drew it (0 main, 1 fallback)
  Vec2 min{0, 0};  // local lower-left corner of the bitmap
  Vec2 size{0, 0};
  UiRect uv;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // only glyphs with a bitmap (no spaces)
  std::vector<float> lineWidths;
  float width = 0;   // the widest line
  float height = 0;  // lines times line height
  int lineCount() const { return int(lineWidths.size()); }
};

// Invalid bytes become U+FFFD; decoding never reads past the end.
std::u32string DecodeUtf8(std::string_view text);
bool IsEastAsian(char32_t c);

// `placeGlyphs` false: the lines and the size only (`glyphs` stays empty), and no glyph is drawn
// into the atlas, for measuring.
void LayoutText(std::u32string_view text, const TextSettings& settings, const LocalRect& rect, TextLayout& out,
                bool placeGlyphs = true);
// The largest size in [minSize, maxSize] at which the text fits the rectangle.
int BestFitSize(std::u32string_view text, TextSettings settings, const LocalRect& rect, int minSize, int maxSize);

}  // namespace plat
