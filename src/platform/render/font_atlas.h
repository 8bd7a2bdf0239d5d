#pragma once
// Glyphs rasterised with FreeType into one RGBA atlas image (white, coverage in alpha), from a
// chain of font files: a character missing from the first font comes from the next (DejaVu Sans
// for Latin, Greek and Cyrillic; Droid Sans Fallback for Japanese, Korean and Chinese).
// Glyphs are added on first use; the atlas grows when full, and `layoutVersion` tells text
// builders that stored UVs must be recomputed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/image.h"

namespace plat {

struct GlyphInfo {
  // Pixel rectangle in the atlas (top-left origin); zero size for blanks.
  int atlasX = 0, atlasY = 0, width = 0, height = 0;
  // From the pen position on the baseline to the bitmap's top-left, in pixels (y up).
  int bearingX = 0, bearingY = 0;
  float advance = 0;  // pen advance in pixels
  bool found = false;  // false: no font in the chain has it (drawn as a box outline glyph)
};

class FontAtlas {
 public:
  static constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kCjkFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

  // Rasterises at `pixelSize` pixels per em. Missing files are logged and skipped.
  FontAtlas(std::vector<std::string> fontFiles, int pixelSize);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The process-wide default atlas (both default fonts, 48 px).
  static FontAtlas& Default();

  bool ok() const { return !faces_.empty(); }
  int pixelSize() const { return pixelSize_; }
  float lineHeight() const { return lineHeight_; }
  float ascender() const { return ascender_; }
  const Image& image() const { return image_; }
  std::shared_ptr<Image> sharedImage() const { return imagePtr_; }
  std::uint64_t layoutVersion() const { return layoutVersion_; }

  // The glyph of a code point, rasterising it on first use.
  const GlyphInfo& Glyph(char32_t codepoint);
  // Horizontal kerning between two code points in pixels (same font only, else 0).
  float Kerning(char32_t left, char32_t right);

  // UTF-8 to code points; invalid bytes become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view text);

 private:
  struct Face;
  bool Place(int w, int h, int& x, int& y);
  void Grow();

  std::vector<std::unique_ptr<Face>> faces_;
  void* library_ = nullptr;  // FT_Library
  int pixelSize_;
  float lineHeight_ = 0;
  float ascender_ = 0;
  std::shared_ptr<Image> imagePtr_;
  Image& image_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  std::unordered_map<char32_t, int> faceOf_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  std::uint64_t layoutVersion_ = 1;
};

}  // namespace plat
