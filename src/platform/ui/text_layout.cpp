/*
 * Turns UTF-8 text into lines of positioned glyphs and searches for the largest font size that
 * fits. LayoutText measures each character, breaks the text into lines, drops lines that overflow
 * when truncating, then places the rest by alignment. Glyphs are measured in whole pixels and
 * scaled back to interface units, with y pointing up. BestFitSize runs the same layout without
 * placing glyphs, so its answer follows the same line breaks.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font_library.h"

namespace plat {

// Malformed input never fails; each bad part becomes U+FFFD, and every pass consumes at least one
// byte, so the loop ends.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  static const char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};  // shorter forms are overlong
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow. E2 82 AC has two: 0x2,
    // then 0x82, then 0x20AC.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {  // a stray continuation byte or a byte never used in UTF-8
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    size_t used = 1;
    while (used <= size_t(extra) && i + used < s.size() &&
           (static_cast<unsigned char>(s[i + used]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + used]) & 0x3F);
      ++used;
    }
    bool complete = used == size_t(extra) + 1;
    if (!complete) {  // cut short: one replacement for the lead byte and what followed it
      out.push_back(0xFFFD);
      i += used;
      continue;
    }
    // Rejects overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
    // two-byte minimum 0x80, and so yields two replacements, one per byte.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;  // resynchronise on the next byte: its continuation bytes turn into replacements
      continue;
    }
    out.push_back(cp);
    i += used;
  }
  return out;
}

// These scripts are written without spaces between words, so BreakLines may start a new line
// before any such character.
bool IsEastAsian(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) ||   // Hangul Jamo
         (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF);     // full-width forms
}

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// A half-open range of character indices, with its width in interface units.
struct Line {
  size_t begin, end;
  float width;
};

struct Metrics {
  int pixelSize;
  float unitsPerPixel;
  float ascender;
  float lineHeight;
};

// At size 15 and 1.5 pixels per unit, 22.5 rounds to 23 pixels, and each pixel then counts as
// 15/23 units, so the text still measures as size 15. A size capped at kMaxPixelSize is scaled up
// in the same way.
Metrics MetricsFor(const TextSettings& s) {
  FontLibrary& fonts = FontLibrary::Instance();
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
  int px = std::clamp(int(std::lround(s.fontSize * ppu)), 1, FontLibrary::kMaxPixelSize);
  // Units scale with the font size exactly, whatever the rounding of the pixel size.
  float upp = float(std::max(s.fontSize, 1)) / float(px);
  return {px, upp, fonts.Ascender(px) * upp, fonts.LineHeight(px) * upp * s.lineSpacing};
}

// Greedy breaking that remembers the latest possible break. With "ab cd", 10 units per character
// and a limit of 35, the space records an end at 2 with width 20; "d" is never reached on that
// line because "c" would make 40, so the next line starts at index 3.
void BreakLines(std::u32string_view text, const std::vector<float>& advances, bool wrap, float maxWidth,
                std::vector<Line>& lines) {
  size_t start = 0;
  float x = 0;
  size_t breakAt = std::u32string_view::npos;  // where the next line would start
  size_t breakEnd = 0;                          // where this line would end
  float breakWidth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == '\n') {
      lines.push_back({start, i, x});
      start = i + 1;
      x = 0;
      breakAt = std::u32string_view::npos;
      continue;
    }
    float adv = advances[i];
    if (IsEastAsian(c) && i > start) {
      breakAt = i;
      breakEnd = i;
      breakWidth = x;
    }
    // The first character of a line is always accepted, so a rectangle narrower than one glyph
    // still makes progress. Spaces never cause a wrap; they may hang over the edge.
    if (wrap && i > start && !IsSpace(c) && x + adv > maxWidth + 0.001f) {
      if (breakAt != std::u32string_view::npos && breakAt > start) {
        lines.push_back({start, breakEnd, breakWidth});
        start = breakAt;
      } else {
        // No break was found on this line, so a long word is split right before the character that
        // does not fit.
        lines.push_back({start, i, x});
        start = i;
      }
      x = 0;
      // The characters between the break and this one move to the new line, so their widths are
      // counted again.
      for (size_t k = start; k < i; ++k) x += advances[k];
      breakAt = std::u32string_view::npos;
    }
    if (IsSpace(c)) {
      if (breakAt == std::u32string_view::npos || breakEnd != i) {
        breakEnd = i;
        breakWidth = x;
      }
      breakAt = i + 1;
    }
    x += adv;
  }
  lines.push_back({start, text.size(), x});
  // A line that wrapped at spaces starts after them.
  for (auto& l : lines) {
    while (l.begin < l.end && IsSpace(text[l.begin]) && &l != &lines.front()) {
      l.width -= advances[l.begin];
      ++l.begin;
    }
  }
}

}  // namespace

void LayoutText(std::u32string_view text, const TextSettings& s, const LocalRect& rect, TextLayout& out,
                bool placeGlyphs) {
  out.glyphs.clear();
  out.lineWidths.clear();
  out.width = out.height = 0;
  FontLibrary& fonts = FontLibrary::Instance();
  Metrics m = MetricsFor(s);

  std::vector<float> advances(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A newline keeps advance 0; it ends a line and belongs to none.
    if (text[i] == '\n') continue;
    const float advance = placeGlyphs ? fonts.Glyph(text[i], m.pixelSize).advance : fonts.Advance(text[i], m.pixelSize);
    advances[i] = advance * m.unitsPerPixel;
  }
  std::vector<Line> lines;
  BreakLines(text, advances, s.horizontalOverflow == HorizontalWrapMode::Wrap, rect.size.x, lines);

  if (s.verticalOverflow == VerticalWrapMode::Truncate && m.lineHeight > 0) {
    // A height of 50 with lines of 20 keeps two. The small margin saves a line that fits exactly
    // but falls just short through rounding.
    size_t fit = size_t(std::floor(rect.size.y / m.lineHeight + 0.001f));
    if (lines.size() > fit) lines.resize(std::max<size_t>(fit, 0));
  }

  out.height = float(lines.size()) * m.lineHeight;
  // Reads the alignment as a 3 by 3 grid, row by row: 4 is column 1 and row 1, the centre.
  int column = int(s.alignment) % 3, row = int(s.alignment) / 3;
  // The top of the whole text block. In a rectangle from 0 to 100, a block 40 high centred
  // vertically starts at 70.
  float top = row == 0 ? rect.max().y : row == 1 ? rect.center().y + out.height * 0.5f : rect.min.y + out.height;

  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float w = std::max(line.width, 0.0f);
    out.lineWidths.push_back(w);
    out.width = std::max(out.width, w);
    float penX = column == 0 ? rect.min.x : column == 1 ? rect.center().x - w * 0.5f : rect.max().x - w;
    float baseline = top - m.ascender - float(li) * m.lineHeight;
    if (!placeGlyphs) continue;
    for (size_t i = line.begin; i < line.end; ++i) {
      const GlyphInfo& g = fonts.Glyph(text[i], m.pixelSize);
      // A glyph without a picture, such as a space, adds no quad but still moves the pen below.
      if (g.width > 0 && g.height > 0) {
        PlacedGlyph p;
        p.codepoint = text[i];
        p.face = g.face;
        p.size = Vec2(float(g.width), float(g.height)) * m.unitsPerPixel;
        // bearingY leads from the baseline to the glyph's top, so its height is taken off to reach
        // the lower corner.
        p.min = {penX + g.bearingX * m.unitsPerPixel, baseline + g.bearingY * m.unitsPerPixel - p.size.y};
        p.uv = g.uv;
        out.glyphs.push_back(p);
      }
      penX += advances[i];
    }
  }
}

// Swapped limits are accepted. When no size fits, the smallest is returned and the text overflows.
int BestFitSize(std::u32string_view text, TextSettings s, const LocalRect& rect, int minSize, int maxSize) {
  if (maxSize < minSize) std::swap(minSize, maxSize);
  minSize = std::max(minSize, 1);
  // Judge fitting on every line, not only those a truncating label would keep.
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout layout;
  auto fits = [&](int size) {
    s.fontSize = size;
    // Measured only: the sizes tried and not kept draw no glyphs into the atlas.
    LayoutText(text, s, rect, layout, /*placeGlyphs=*/false);
    return layout.height <= rect.size.y + 0.01f && layout.width <= rect.size.x + 0.01f;
  };
  // A binary search, which relies on larger text needing more room. With limits 10 to 40 and 23
  // the largest that fits, it tries 25, 17, 21, 23 and 24, and returns 23.
  int lo = minSize, hi = maxSize, best = minSize;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace plat
