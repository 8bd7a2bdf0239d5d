/*
 * Draws a label from a cached glyph layout. Populate asks Layout for the placed glyphs, and Layout
 * redoes them only when an input that affects their placement has changed. Colours and shadow are
 * applied while drawing, so changing them costs no new layout. The font atlas generation is part
 * of the cache key, because the glyphs' texture coordinates hold only for the atlas they were made
 * from.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/font_library.h"
#include "platform/ui/ui_style.h"

namespace plat {
PLAT_REGISTER_COMPONENT(Text);

// Nothing is laid out here; the next Layout call notices that the text differs from its key.
void Text::SetText(std::string text) { text_ = std::move(text); }

void Text::Awake() {
  if (!textStyle.empty() && !ApplyTextStyle())
    Log::Warning(gameObject()->name(), "Unknown text style \"" + textStyle + "\"; keeping font size " + std::to_string(fontSize));
}

bool Text::ApplyTextStyle() {
  const std::optional<int> size = UiStyle::FontSize(textStyle);
  if (!size) return false;
  fontSize = *size;
  // Best fit picks its size from the range and does not read fontSize, so the style has to set the
  // upper limit too. minSize stays as it is.
  if (bestFit) maxSize = *size;
  return true;
}

// A new field that affects layout must be added here and in CacheMatches, or the label keeps
// showing its old layout.
Text::CacheKey Text::KeyFor(const LocalRect& rect, float ppu) const {
  return {text_, fontSize, minSize, maxSize, bestFit, alignment, horizontalOverflow, verticalOverflow,
          lineSpacing, ppu, rect.min, rect.size, FontLibrary::Instance().generation()};
}

// Compares in place: building a key would copy the string every frame.
bool Text::CacheMatches(const LocalRect& rect, float ppu) const {
  const CacheKey& k = cached_;
  return hasCache_ && k.text == text_ && k.fontSize == fontSize && k.minSize == minSize && k.maxSize == maxSize &&
         k.bestFit == bestFit && k.alignment == alignment && k.h == horizontalOverflow && k.v == verticalOverflow &&
         k.lineSpacing == lineSpacing && k.ppu == ppu && k.rectMin == rect.min && k.rectSize == rect.size &&
         k.atlasGeneration == FontLibrary::Instance().generation();
}

TextSettings Text::SettingsFor(float pixelsPerUnit) const {
  TextSettings s;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

const TextLayout& Text::Layout(const LocalRect& rect, float pixelsPerUnit) {
  if (CacheMatches(rect, pixelsPerUnit)) return layout_;
  CacheKey key = KeyFor(rect, pixelsPerUnit);
  std::u32string chars = DecodeUtf8(text_);
  TextSettings s = SettingsFor(pixelsPerUnit);
  // The size is settled first, because the layout that follows uses it for line breaks and glyph
  // positions.
  s.fontSize = bestFit ? BestFitSize(chars, s, rect, minSize, maxSize) : fontSize;
  resolvedSize_ = s.fontSize;
  LayoutText(chars, s, rect, layout_);
  // Rasterising may have restarted the atlas; the key must name the atlas the glyphs are in.
  key.atlasGeneration = FontLibrary::Instance().generation();
  cached_ = std::move(key);
  hasCache_ = true;
  return layout_;
}

// The empty rectangle does not matter to the size: with both overflow modes set, nothing wraps at
// its width or is cut at its height.
Vec2 Text::PreferredSize() {
  TextSettings s;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout layout;
  LayoutText(DecodeUtf8(text_), s, {{0, 0}, {0, 0}}, layout);
  return {layout.width, layout.height};
}

bool Text::FitsRect(const LocalRect& rect, float pixelsPerUnit) {
  if (text_.empty()) return true;
  Layout(rect, pixelsPerUnit);  // resolves the best-fit size
  TextSettings s = SettingsFor(pixelsPerUnit);
  // A truncating label drops the lines that do not fit and would always seem short enough, so the
  // text is measured again with every line kept. The 0.01 margin below absorbs rounding.
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.fontSize = resolvedSize_;
  TextLayout whole;
  LayoutText(DecodeUtf8(text_), s, rect, whole);
  return whole.height <= rect.size.y + 0.01f && whole.width <= rect.size.x + 0.01f;
}

void Text::Populate(UiDrawList& list, const UiDrawContext& ctx) {
  Color c = finalColor(ctx.alpha);
  if (c.a <= 0 || text_.empty()) return;
  float ppu = ctx.xform.PixelsPerUnit();
  // A degenerate transform may give no usable density, so 1 stands in for it.
  const TextLayout& layout = Layout(ctx.rect, ppu > 0 ? ppu : 1);
  const Image* atlas = &FontLibrary::Instance().atlas();
  glm::vec4 col = ToVec4(c);
  auto draw = [&](Vec2 offset, glm::vec4 colour) {
    for (const PlacedGlyph& g : layout.glyphs) {
      // Corners clockwise from the top-left (local y is up), so a turned label turns its glyphs.
      const Vec2 lo = g.min + offset, hi = g.min + g.size + offset;
      const glm::vec2 corners[4] = {ctx.ToScreen({lo.x, hi.y}), ctx.ToScreen(hi), ctx.ToScreen({hi.x, lo.y}),
                                    ctx.ToScreen(lo)};
      // Same corner order as above, starting at the top-left, where the glyph's uv begins.
      const glm::vec2 uvs[4] = {{g.uv.x, g.uv.y}, {g.uv.x + g.uv.width, g.uv.y},
                                {g.uv.x + g.uv.width, g.uv.y + g.uv.height}, {g.uv.x, g.uv.y + g.uv.height}};
      list.AddQuad(corners, uvs, colour, atlas, ctx.clip, ctx.scissor);
    }
  };
  // Drawn before the text so that the glyphs cover it. Its alpha is multiplied by the label's: a
  // 0.5 shadow on a label faded to 0.5 is drawn at 0.25, so both fade together.
  if (shadowColor.a > 0) {
    // Local y is up: down on screen is a negative y offset.
    draw(Vec2(shadowOffset.x, -shadowOffset.y), glm::vec4(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a));
  }
  draw(Vec2(0), col);
}

void Text::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("text", text_);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("bestFit", bestFit);
  f("minSize", minSize);
  f("maxSize", maxSize);
  f("lineSpacing", lineSpacing);
  f("horizontalOverflow", horizontalOverflow);
  f("verticalOverflow", verticalOverflow);
  f("shadowColor", shadowColor);
  f("shadowOffset", shadowOffset);
  f("textStyle", textStyle);
}

}  // namespace plat
