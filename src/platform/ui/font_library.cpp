/*
 * Opens the fonts on first use and hands out glyph metrics and pixels, drawn by FreeType into one
 * shared atlas. Glyph looks in its cache, picks the first face that has the character, renders it,
 * packs it into the atlas and stores the result; Advance measures without drawing. When the atlas
 * fills up, it is emptied and packing starts over, so positions handed out earlier no longer hold.
 * The generation counter goes up each time that happens.
 */
#include "platform/ui/font_library.h"

#include <algorithm>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"

namespace plat {

// Owns the FreeType handles. The order of `faces` is the order of preference, and its first entry
// also supplies the line metrics.
struct FontLibrary::Impl {
  FT_Library library = nullptr;
  std::vector<FT_Face> faces;
  std::string mainPath = kMainFontPath;
  std::string fallbackPath = kFallbackFontPath;
  std::string hangulPath = kHangulFontPath;
  bool tried = false;
  bool ok = false;

  void CloseFaces() {
    for (FT_Face f : faces) FT_Done_Face(f);
    faces.clear();
  }
  ~Impl() {
    // Faces go first: FT_Done_FreeType frees the faces that are still open, so closing them
    // afterwards would touch freed memory.
    CloseFaces();
    if (library) FT_Done_FreeType(library);
  }
};

namespace {
constexpr int kPadding = 1;
// Packs size and character into one number without overlap: the size takes the upper 32 bits, the
// code point the lower 32.
uint64_t Key(char32_t cp, int size) { return (uint64_t(size) << 32) | uint64_t(cp); }
}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) { atlas_.smooth = true; }
FontLibrary::~FontLibrary() = default;

bool FontLibrary::EnsureLoaded() {
  Impl& im = *impl_;
  if (im.tried) return im.ok;
  // Set before the attempt, so a failure is logged once and not retried for each glyph, until
  // SetFontPaths resets it.
  im.tried = true;
  if (!im.library && FT_Init_FreeType(&im.library) != 0) {
    Log::Error("FreeType could not start; texts will not be drawn");
    return false;
  }
  for (const std::string& path : {im.mainPath, im.fallbackPath, im.hangulPath}) {
    if (path.empty()) continue;
    FT_Face face = nullptr;
    if (FT_New_Face(im.library, path.c_str(), 0, &face) != 0) {
      // Without the main font the next one that opens takes its place: a text in the wrong
      // typeface reads, an invisible one does not.
      Log::Warning("Cannot open font " + path + (path == im.mainPath ? "; texts use the fallback fonts" : ""));
      continue;
    }
    im.faces.push_back(face);
  }
  im.ok = !im.faces.empty();
  if (!im.ok) Log::Error("No font could be opened; texts will not be drawn");
  ClearAtlas();
  return im.ok;
}

void FontLibrary::SetFontPaths(std::string mainPath, std::string fallbackPath) {
  impl_->CloseFaces();
  impl_->mainPath = std::move(mainPath);
  impl_->fallbackPath = std::move(fallbackPath);
  // The new files are opened at the next use, not here. The Hangul path stays as it was.
  impl_->tried = impl_->ok = false;
  advances_.clear();
  ClearAtlas();
}

void FontLibrary::ClearAtlas() {
  glyphs_.clear();
  atlas_.Resize(kAtlasSize, kAtlasSize);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  // Tells holders of older texture coordinates that those now point at cleared or reused pixels.
  ++generation_;
}

// Fills the atlas in rows, left to right. A 10 x 12 glyph with padding 1 moves shelfX_ on by 11
// and makes the row at least 13 high. Returns false when the glyph does not fit in the space left,
// or could not fit even in an empty atlas.
bool FontLibrary::Pack(int w, int h, int& x, int& y) {
  if (w + kPadding > kAtlasSize || h + kPadding > kAtlasSize) return false;
  if (shelfX_ + w + kPadding > kAtlasSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

int FontLibrary::FaceFor(char32_t cp) {
  if (!EnsureLoaded()) return -1;
  for (size_t i = 0; i < impl_->faces.size(); ++i) {
    if (FT_Get_Char_Index(impl_->faces[i], FT_ULong(cp)) != 0) return int(i);
  }
  return -1;
}

float FontLibrary::Ascender(int px) {
  if (!EnsureLoaded()) return float(px) * 0.8f;
  FT_Face f = impl_->faces[0];
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(std::clamp(px, 1, kMaxPixelSize)));
  // FreeType gives these metrics in 64ths of a pixel: 1664 is 26 pixels.
  return float(f->size->metrics.ascender) / 64.0f;
}

float FontLibrary::LineHeight(int px) {
  if (!EnsureLoaded()) return float(px) * 1.2f;
  FT_Face f = impl_->faces[0];
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(std::clamp(px, 1, kMaxPixelSize)));
  return float(f->size->metrics.height) / 64.0f;
}

// The reference is good until the atlas is next cleared, which a later Glyph call may do, so copy
// what must outlast it. A failed load returns an empty glyph that is not cached, so the next call
// tries again.
const GlyphInfo& FontLibrary::Glyph(char32_t cp, int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  auto it = glyphs_.find(Key(cp, px));
  if (it != glyphs_.end()) return it->second;
  static const GlyphInfo kNone{};
  if (!EnsureLoaded()) return kNone;

  int faceIndex = FaceFor(cp);
  // When no face has the character, the first one draws its missing-glyph shape, and g.face stays
  // -1.
  FT_Face face = impl_->faces[faceIndex < 0 ? 0 : faceIndex];
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
  if (FT_Load_Char(face, FT_ULong(cp), FT_LOAD_RENDER) != 0) return kNone;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;

  GlyphInfo g;
  g.face = faceIndex;
  g.advance = float(slot->advance.x) / 64.0f;
  g.bearingX = float(slot->bitmap_left);
  g.bearingY = float(slot->bitmap_top);
  g.width = int(bm.width);
  g.height = int(bm.rows);
  // A blank such as a space has no pixels: it takes no atlas room but is cached for its advance.
  if (g.width > 0 && g.height > 0) {
    int x = 0, y = 0;
    if (!Pack(g.width, g.height, x, y)) {
      Log::Info("Glyph atlas full; starting it again");
      ClearAtlas();
      if (!Pack(g.width, g.height, x, y)) return kNone;
    }
    for (int row = 0; row < g.height; ++row) {
      const unsigned char* src = bm.buffer + row * bm.pitch;
      for (int col = 0; col < g.width; ++col) {
        uint8_t* d = atlas_.At(x + col, y + row);
        d[0] = d[1] = d[2] = 255;
        // Mono bitmaps hold eight pixels per byte, leftmost in the high bit: column 10 is byte 1,
        // bit 5. Other bitmaps are read as one coverage byte per pixel. Either way the value goes
        // into alpha over white.
        d[3] = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
      }
    }
    atlas_.MarkRowsChanged(y, y + g.height);
    float s = float(kAtlasSize);
    g.uv = {x / s, y / s, g.width / s, g.height / s};
  }
  return glyphs_.emplace(Key(cp, px), g).first->second;
}

float FontLibrary::Advance(char32_t cp, int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  if (auto it = glyphs_.find(Key(cp, px)); it != glyphs_.end()) return it->second.advance;
  // Advances have their own cache, which survives a cleared atlas because a width does not depend
  // on where the glyph was packed.
  if (auto it = advances_.find(Key(cp, px)); it != advances_.end()) return it->second;
  if (!EnsureLoaded()) return 0;
  const int faceIndex = FaceFor(cp);
  FT_Face face = impl_->faces[faceIndex < 0 ? 0 : faceIndex];
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
  // The same load as Glyph's but for the drawing, so the same advance.
  if (FT_Load_Char(face, FT_ULong(cp), FT_LOAD_DEFAULT) != 0) return 0;
  const float advance = float(face->glyph->advance.x) / 64.0f;
  advances_.emplace(Key(cp, px), advance);
  return advance;
}

}  // namespace plat
