/*
 * Turns characters into rectangles of one shared RGBA image. Glyph() checks its cache, picks the
 * first loaded font that has the character, renders it, asks Place() for a spot and calls Grow()
 * until one is found or the height limit is reached, then copies the coverage in. Both mark the
 * image changed, and growth also raises the layout version. Kerning() relies on the font Glyph()
 * recorded, so it returns 0 for characters not yet requested there.
 */
#include "platform/render/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"

namespace plat {

// Owns one FT_Face. FT_Done_FreeType also frees the faces of its library, so each Face has to be
// destroyed before the library.
struct FontAtlas::Face {
  FT_Face face = nullptr;
  std::string path;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

namespace {
constexpr int kInitialSize = 1024;
constexpr int kMaxHeight = 4096;
constexpr int kPadding = 1;
}  // namespace

FontAtlas::FontAtlas(std::vector<std::string> fontFiles, int pixelSize)
    : pixelSize_(std::clamp(pixelSize, 4, 256)),
      imagePtr_(std::make_shared<Image>(kInitialSize, kInitialSize)),
      image_(*imagePtr_) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("text: FreeType failed to start; text will not be drawn");
    return;
  }
  library_ = lib;
  for (const std::string& path : fontFiles) {
    if (!std::filesystem::exists(path)) {
      Log::Warning("text: font file not found: " + path);
      continue;
    }
    auto f = std::make_unique<Face>();
    f->path = path;
    if (FT_New_Face(lib, path.c_str(), 0, &f->face) != 0) {
      // Keeps the destructor from passing a face that never opened to FT_Done_Face.
      f->face = nullptr;
      Log::Warning("text: not a usable font file: " + path);
      continue;
    }
    FT_Set_Pixel_Sizes(f->face, 0, pixelSize_);
    if (faces_.empty()) {
      // FreeType gives these in 1/64 pixel: 3584 / 64 = 56 pixels. The first font that loads sets
      // them, so fallback glyphs leave line spacing alone.
      lineHeight_ = float(f->face->size->metrics.height) / 64.0f;
      ascender_ = float(f->face->size->metrics.ascender) / 64.0f;
    }
    faces_.push_back(std::move(f));
  }
  if (faces_.empty()) Log::Error("text: no font could be loaded; text will not be drawn");
  if (lineHeight_ <= 0) lineHeight_ = float(pixelSize_) * 1.2f;
  if (ascender_ <= 0) ascender_ = float(pixelSize_) * 0.9f;
  image_.smooth = true;
}

FontAtlas::~FontAtlas() {
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

FontAtlas& FontAtlas::Default() {
  static FontAtlas atlas({kLatinFont, kCjkFont}, 48);
  return atlas;
}

// Shelf packing: glyphs go left to right, and a shelf is as high as its tallest glyph. In a 1024
// wide image with shelfX_ at 1000, a 30 wide glyph would need 1031, so it starts a new shelf.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 * kPadding > image_.width) return false;
  if (shelfX_ + w + kPadding > image_.width) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = kPadding;
    shelfHeight_ = 0;
  }
  // A new shelf may have been started already, but a retry after Grow() does not start another:
  // the first width check ensures the glyph fits from kPadding.
  if (shelfY_ + h + kPadding > image_.height) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void FontAtlas::Grow() {
  // Doubling the height keeps pixel rectangles valid; only normalised UVs move.
  const int newHeight = image_.height * 2;
  image_.pixels.resize(size_t(image_.width) * newHeight * 4, 0);
  image_.height = newHeight;
  image_.MarkChanged();
  ++layoutVersion_;
}

const GlyphInfo& FontAtlas::Glyph(char32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  GlyphInfo info;
  int faceIndex = -1;
  FT_UInt index = 0;
  for (size_t i = 0; i < faces_.size(); ++i) {
    index = FT_Get_Char_Index(faces_[i]->face, FT_ULong(cp));
    if (index != 0) {
      faceIndex = int(i);
      break;
    }
  }
  if (faceIndex < 0 && !faces_.empty()) {
    // Nobody has it: use the first font's missing-glyph box so the gap is visible.
    faceIndex = 0;
    index = 0;
  } else if (faceIndex >= 0) {
    info.found = true;
  }
  if (faceIndex >= 0) {
    FT_Face face = faces_[faceIndex]->face;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      info.advance = float(face->glyph->advance.x) / 64.0f;
      info.bearingX = face->glyph->bitmap_left;
      info.bearingY = face->glyph->bitmap_top;
      info.width = int(bm.width);
      info.height = int(bm.rows);
      if (info.width > 0 && info.height > 0) {
        int x = 0, y = 0;
        while (!Place(info.width, info.height, x, y)) {
          // Heights go 1024, 2048, 4096, then the glyph is given up. Its zero-sized entry is
          // cached with its advance, so the warning comes once per character.
          if (image_.height >= kMaxHeight || info.width + 2 * kPadding > image_.width) {
            Log::Warning("text: glyph atlas is full; a character is left out");
            info.width = info.height = 0;
            break;
          }
          Grow();
        }
        if (info.width > 0) {
          info.atlasX = x;
          info.atlasY = y;
          for (int row = 0; row < info.height; ++row)
            for (int col = 0; col < info.width; ++col) {
              std::uint8_t* px = image_.At(x + col, y + row);
              px[0] = px[1] = px[2] = 255;
              // Source rows are pitch bytes apart, which may exceed the width.
              px[3] = bm.buffer[row * bm.pitch + col];
            }
          image_.MarkChanged();
        }
      }
    }
    faceOf_[cp] = faceIndex;
  }
  // References into an unordered_map survive later insertions, so adding other glyphs does not
  // invalidate this one.
  return glyphs_.emplace(cp, info).first->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) {
  auto a = faceOf_.find(left), b = faceOf_.find(right);
  if (a == faceOf_.end() || b == faceOf_.end() || a->second != b->second) return 0;
  FT_Face face = faces_[a->second]->face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector k{};
  FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)), FT_Get_Char_Index(face, FT_ULong(right)),
                 FT_KERNING_DEFAULT, &k);
  return float(k.x) / 64.0f;
}

std::u32string FontAtlas::DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {  // a stray continuation byte or an invalid lead byte
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The lead byte gives its low bits, each continuation byte six more: E2 82 AC goes 0x2, 0x82,
    // 0x20AC.
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) { valid = false; break; }
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid || cp > 0x10FFFF) {
      out.push_back(U'\uFFFD');
      // Skips just the lead byte, so what follows is read afresh: E2 41 gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

}  // namespace plat
