#pragma once
// A CPU-side RGBA8 picture: the one texture currency between the interface, sprites, 3-D text and
// the renderer. Whoever changes the pixels calls MarkChanged() (or MarkRowsChanged() for a band of
// rows); the renderer compares `version` with what it uploaded last and re-uploads only on
// change, only the rows that changed when it can tell. Rows run top to bottom.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

struct Image {
  Image() : id(NextId()) {}
  Image(int w, int h) : id(NextId()) { Resize(w, h); }
  // A copy is a new picture as far as the renderer's texture cache is concerned.
  Image(const Image& o) : id(NextId()), width(o.width), height(o.height), pixels(o.pixels),
                          version(o.version), smooth(o.smooth), repeat(o.repeat) {}
  Image& operator=(const Image& o) {
    width = o.width; height = o.height; pixels = o.pixels; smooth = o.smooth; repeat = o.repeat;
    MarkChanged();
    return *this;
  }

  // Unique for the life of the process, so a cache keyed by it never confuses two pictures that
  // happened to live at the same address.
  const std::uint64_t id;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, RGBA, not premultiplied
  std::uint64_t version = 1;
  bool smooth = true;   // linear filtering (false: nearest)
  bool repeat = false;  // wrap UVs outside 0..1 (false: clamp to edge)

  // Sets the size and fills with transparent black; counts as a change.
  void Resize(int w, int h) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    MarkChanged();
    blankVersion_ = version;
  }
  void MarkChanged() {
    ++version;
    spanSince_ = version;
    spanTop_ = spanBottom_ = 0;
  }
  // Only rows [top, bottom) changed: a big picture that grows a little at a time (the glyph
  // atlas) is then copied to the graphics card a band at a time.
  void MarkRowsChanged(int top, int bottom) {
    ++version;
    top = std::max(0, top), bottom = std::min(height, bottom);
    rowChanges_[size_t(rowChangeCount_++ % kRememberedRowChanges)] = {version, top, bottom};
    if (spanBottom_ <= spanTop_) {
      spanTop_ = top, spanBottom_ = bottom;
    } else {
      spanTop_ = std::min(spanTop_, top), spanBottom_ = std::max(spanBottom_, bottom);
    }
  }
  // The rows that were written since the picture was last made blank (Resize), when only bands
  // were: the rest is still transparent black. False when that cannot be told.
  bool RowsWrittenSinceBlank(int& top, int& bottom) const {
    return blankVersion_ != 0 && RowsChangedSince(blankVersion_, top, bottom);
  }
  // The rows that changed after version `since`, as [top, bottom) (empty when none did); false
  // when that cannot be told: the whole picture changed since, or more bands than are remembered.
  bool RowsChangedSince(std::uint64_t since, int& top, int& bottom) const {
    top = bottom = 0;
    if (since > version) return false;
    const std::uint64_t changes = version - since;
    if (changes > std::min<std::uint64_t>(rowChangeCount_, kRememberedRowChanges)) {
      // Too many bands to tell apart: all the rows written since the last whole change.
      if (since < spanSince_) return false;
      top = spanTop_, bottom = spanBottom_;
      return true;
    }
    for (std::uint64_t i = 0; i < changes; ++i) {
      const RowChange& c = rowChanges_[size_t((rowChangeCount_ - 1 - i) % kRememberedRowChanges)];
      if (c.version != version - i) return false;  // a whole-picture change came in between
      if (bottom <= top) {
        top = c.top, bottom = c.bottom;
      } else {
        top = std::min(top, c.top), bottom = std::max(bottom, c.bottom);
      }
    }
    return true;
  }
  // The same rows as bands [top, bottom), top to bottom, overlapping ones joined: a few glyphs
  // on shelves far apart are a few thin bands, not everything between them.
  bool BandsChangedSince(std::uint64_t since, std::vector<std::pair<int, int>>& bands) const {
    bands.clear();
    int top = 0, bottom = 0;
    if (!RowsChangedSince(since, top, bottom)) return false;
    const std::uint64_t changes = version - since;
    if (changes > std::min<std::uint64_t>(rowChangeCount_, kRememberedRowChanges)) {
      if (bottom > top) bands.emplace_back(top, bottom);
      return true;
    }
    for (std::uint64_t i = 0; i < changes; ++i) {
      const RowChange& c = rowChanges_[size_t((rowChangeCount_ - 1 - i) % kRememberedRowChanges)];
      if (c.bottom > c.top) bands.emplace_back(c.top, c.bottom);
    }
    std::sort(bands.begin(), bands.end());
    size_t kept = 0;
    for (const auto& b : bands) {
      if (kept > 0 && b.first <= bands[kept - 1].second) {
        bands[kept - 1].second = std::max(bands[kept - 1].second, b.second);
      } else {
        bands[kept++] = b;
      }
    }
    bands.resize(kept);
    return true;
  }
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
      pixels[i] = r; pixels[i + 1] = g; pixels[i + 2] = b; pixels[i + 3] = a;
    }
    MarkChanged();
  }

 private:
  struct RowChange {
    std::uint64_t version = 0;
    int top = 0, bottom = 0;
  };
  static constexpr std::uint64_t kRememberedRowChanges = 32;
  std::array<RowChange, kRememberedRowChanges> rowChanges_{};
  std::uint64_t rowChangeCount_ = 0;
  // Every band since the last whole change (version spanSince_), as one span of rows.
  std::uint64_t spanSince_ = 0;
  int spanTop_ = 0, spanBottom_ = 0;
  std::uint64_t blankVersion_ = 0;

  static std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
  }
};

}  // namespace plat
