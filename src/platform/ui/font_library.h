#pragma once
// The interface's fonts: DejaVu Sans for Latin, Greek and Cyrillic, Droid Sans Fallback for
// Japanese and Chinese, Nanum Gothic for the Korean syllables Droid lacks, chosen per glyph (the first font that has the character wins;
// when neither has it the main font's missing-glyph box is drawn). Glyphs are rasterised with
// FreeType on first use into one shared atlas image (white, coverage in alpha). When the atlas
// is full it is cleared and `generation()` changes: text laid out against the old atlas must be
// laid out again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/image.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

struct GlyphInfo {
  int face = -1;        // index of the font it came from among those that opened (0 main, 1 fallback, 2 Hangul), -1 when unavailable
  float advance = 0;    // pixels to the next pen position
  float bearingX = 0;   // pixels from the pen to the bitmap's left edge
  float bearingY = 0;   // pixels from the baseline up to the bitmap's top edge
  int width = 0;        // bitmap size in pixels
  int height = 0;
  UiRect uv;            // in the atlas, top-left origin
};

class FontLibrary {
 public:
  static constexpr const char* kMainFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  static constexpr const char* kHangulFontPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
  static constexpr int kAtlasSize = 2048;
  static constexpr int kMaxPixelSize = 512;

  static FontLibrary& Instance();
  ~FontLibrary();

  // Loads the fonts on first use; a main font that cannot be read gives way to the fallback
  // fonts (face 0 is then the first that opened). False (logged once) when none can be read.
  bool EnsureLoaded();
  // Replaces the fonts (tests, other platforms); clears the atlas.
  void SetFontPaths(std::string mainPath, std::string fallbackPath);

  // The glyph at this pixel size, rasterised into the atlas if needed.
  const GlyphInfo& Glyph(char32_t codepoint, int pixelSize);
  // The glyph's advance at this pixel size (pixels), without drawing it into the atlas: for
  // measuring text at sizes it is never shown at.
  float Advance(char32_t codepoint, int pixelSize);
  // The font that would draw the character (0 main, 1 fallback, -1 none).
  int FaceFor(char32_t codepoint);
  // Line metrics of the main font at this pixel size.
  float Ascender(int pixelSize);
  float LineHeight(int pixelSize);

  const Image& atlas() const { return atlas_; }
  uint64_t generation() const { return generation_; }

 private:
  FontLibrary();
  struct Impl;
  void ClearAtlas();
  bool Pack(int w, int h, int& x, int& y);

  std::unique_ptr<Impl> impl_;
  Image atlas_;
  uint64_t generation_ = 1;
  std::unordered_map<uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<uint64_t, float> advances_;  // of glyphs measured only
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace plat
