#pragma once
// A text label: UTF-8 text drawn with the interface fonts (fallback per glyph for Japanese,
// Korean and Chinese), a size in canvas units, a colour, an alignment inside its rectangle, and
// optionally the largest size in [minSize, maxSize] that fits (best fit). The state dump reads
// text() of every active label by its object's name.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace plat {

class Text : public Graphic {
  PLAT_COMPONENT(Text)
 public:
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // A drop shadow under the glyphs (labels over the scene stay readable on any background);
  // off while its alpha is 0. The offset is in interface units, down and to the right.
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{3, 4};
  // A size of the interface's type scale ("title", "heading", "body"; platform/ui/ui_style.h).
  // When set it gives fontSize, and maxSize with best fit, as the label wakes.
  std::string textStyle;

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  // Lays the text out for this rectangle and pixel density (reused while nothing changed).
  const TextLayout& Layout(const LocalRect& rect, float pixelsPerUnit);
  // The size actually used by the last layout (differs from fontSize with best fit).
  int resolvedFontSize() const { return resolvedSize_; }
  // Width and height of the text on one line per paragraph, at fontSize.
  Vec2 PreferredSize();
  // Whether the whole text, at the size the layout uses, fits the rectangle: no line cut off at
  // the bottom, none wider than the rectangle.
  bool FitsRect(const LocalRect& rect, float pixelsPerUnit);

  void Awake() override;
  // Takes the sizes of `textStyle`; false (and sizes kept) when the scale has no such style.
  bool ApplyTextStyle();
  void Populate(UiDrawList& list, const UiDrawContext& ctx) override;
  void Fields(FieldVisitor& f) override;

 private:
  struct CacheKey {
    std::string text;
    int fontSize, minSize, maxSize;
    bool bestFit;
    TextAnchor alignment;
    HorizontalWrapMode h;
    VerticalWrapMode v;
    float lineSpacing, ppu;
    Vec2 rectMin, rectSize;
    uint64_t atlasGeneration;
    bool operator==(const CacheKey&) const = default;
  };
  CacheKey KeyFor(const LocalRect& rect, float ppu) const;
  // Layout settings from the label's fields (the font size is the caller's).
  TextSettings SettingsFor(float pixelsPerUnit) const;
  bool CacheMatches(const LocalRect& rect, float ppu) const;

  std::string text_;
  TextLayout layout_;
  CacheKey cached_{};
  bool hasCache_ = false;
  int resolvedSize_ = 14;
};

}  // namespace plat
