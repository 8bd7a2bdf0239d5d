#include "platform/render/pattern_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/math/types.h"

namespace plat {

namespace {

// A small fixed hash: the same description gives the same pixels on every machine.
float Hash(int x, int y, int salt) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

Color ReadColor(const nlohmann::json& j, const char* key, Color fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  FieldContext context;
  FieldCodec<Color>::Load(fallback, *it, context);
  return fallback;
}

void Put(Image& img, int x, int y, Color c, float lightness) {
  std::uint8_t* p = img.At(x, y);
  p[0] = std::uint8_t(std::clamp(c.r * lightness, 0.0f, 1.0f) * 255.0f + 0.5f);
  p[1] = std::uint8_t(std::clamp(c.g * lightness, 0.0f, 1.0f) * 255.0f + 0.5f);
  p[2] = std::uint8_t(std::clamp(c.b * lightness, 0.0f, 1.0f) * 255.0f + 0.5f);
  p[3] = 255;
}

// Grain that tiles: per-pixel noise plus a coarser blotch, both wrapping at the tile's edge.
float Grain(int x, int y, int size, float amount) {
  const int cell = std::max(1, size / 8);
  const float coarse = Hash((x / cell) % 8, (y / cell) % 8, 7);
  return 1.0f + amount * (Hash(x, y, 1) - 0.5f) * 2.0f + amount * 0.6f * (coarse - 0.5f);
}

void Lanes(Image& img, int n, Color base, Color line, float grain) {
  // u across the road: edge lines near both sides, a dashed centre line (dash on half the tile).
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const bool edge = (u > 0.04f && u < 0.065f) || (u > 0.935f && u < 0.96f);
      const bool centre = std::abs(u - 0.5f) < 0.012f && v > 0.25f && v < 0.75f;
      const float g = Grain(x, y, n, grain);
      if (edge || centre) Put(img, x, y, line, 0.97f + 0.03f * g);
      else Put(img, x, y, base, g);
    }
}

void Gravel(Image& img, int n, Color base, float grain) {
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) Put(img, x, y, base, Grain(x, y, n, grain));
  // Pebbles: small lighter and darker discs, wrapped at the edges so the tile repeats.
  const int count = n * n / 40;
  for (int k = 0; k < count; ++k) {
    const int cx = int(Hash(k, 1, 3) * n), cy = int(Hash(k, 2, 3) * n);
    const float r = 0.8f + Hash(k, 3, 3) * n / 48.0f;
    const float shade = Hash(k, 4, 3) < 0.5f ? 0.72f : 1.22f;
    for (int dy = -int(r) - 1; dy <= int(r) + 1; ++dy)
      for (int dx = -int(r) - 1; dx <= int(r) + 1; ++dx) {
        if (float(dx * dx + dy * dy) > r * r) continue;
        const int x = (cx + dx + n) % n, y = (cy + dy + n) % n;
        Put(img, x, y, base, shade * (1.0f + 0.1f * (float(dy) / (r + 1))));
      }
  }
}

void Checker(Image& img, int n, Color a, Color b, int cells, bool stripesOnly) {
  cells = std::max(1, cells);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int cx = x * cells / n, cy = y * cells / n;
      const bool first = stripesOnly ? (cy % 2 == 0) : ((cx + cy) % 2 == 0);
      Put(img, x, y, first ? a : b, 1.0f);
    }
}

// A soft dark patch: full at the middle, fading out towards a rounded-square rim, so a quad
// stretched under a car reads as its footprint's shade. `softness` is the share of the half
// width the fade takes.
void Blob(Image& img, int n, Color c, float softness) {
  softness = std::clamp(softness, 0.02f, 1.0f);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = std::abs((x + 0.5f) / n * 2 - 1), v = std::abs((y + 0.5f) / n * 2 - 1);
      const float d = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
      const float t = std::clamp((1.0f - d) / softness, 0.0f, 1.0f);
      Put(img, x, y, c, 1.0f);
      img.At(x, y)[3] = std::uint8_t(t * t * (3 - 2 * t) * c.a * 255.0f + 0.5f);
    }
}

void Water(Image& img, int n, Color deep, Color light) {
  // Soft ripple bands from a few wrapped sine waves, lighter crests.
  constexpr float kTau = 6.2831853f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = float(x) / n, v = float(y) / n;
      float w = std::sin(kTau * (2 * u + 3 * v)) * 0.5f + std::sin(kTau * (5 * u - 2 * v) + 1.3f) * 0.3f +
                std::sin(kTau * (u + 7 * v) + 0.4f) * 0.2f;
      w = std::clamp(w * 0.5f + 0.5f, 0.0f, 1.0f);
      const float crest = std::pow(w, 6.0f);
      const Color c{deep.r + (light.r - deep.r) * w * 0.6f, deep.g + (light.g - deep.g) * w * 0.6f,
                    deep.b + (light.b - deep.b) * w * 0.6f, 1};
      Put(img, x, y, c, 1.0f + crest * 0.5f);
    }
}

std::shared_ptr<Image> Make(const nlohmann::json& j) {
  const std::string kind = j.value("pattern", std::string());
  int n = 128;
  if (auto it = j.find("size"); it != j.end() && it->is_number_integer()) n = std::clamp(it->get<int>(), 4, 1024);
  const Color base = ReadColor(j, "color", Color{0.5f, 0.5f, 0.5f, 1});
  const Color line = ReadColor(j, "line", Color::White());
  const float grain = j.value("grain", 0.06f);
  const int cells = j.value("cells", 8);
  auto img = std::make_shared<Image>(n, n);
  img->repeat = true;
  if (kind == "grain") {
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) Put(*img, x, y, base, Grain(x, y, n, grain));
  } else if (kind == "lanes") {
    Lanes(*img, n, base, line, grain);
  } else if (kind == "gravel") {
    Gravel(*img, n, base, grain);
  } else if (kind == "checker" || kind == "stripes") {
    Checker(*img, n, base, line, cells, kind == "stripes");
    img->smooth = false;  // crisp edges between the cells
  } else if (kind == "blob") {
    Blob(*img, n, base, j.value("softness", 0.6f));
    img->repeat = false;  // one patch, clear at the rim
  } else if (kind == "water") {
    Water(*img, n, base, line);
  } else {
    return nullptr;
  }
  img->MarkChanged();
  return img;
}

}  // namespace

std::shared_ptr<Image> PatternTexture(const nlohmann::json& description) {
  if (!description.is_object()) {
    Log::Warning("texture description is not an object: " + description.dump());
    return nullptr;
  }
  static std::map<std::string, std::shared_ptr<Image>> cache;
  const std::string key = description.dump();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto img = Make(description);
  if (!img) {
    Log::Warning("unknown texture pattern: " + key);
    return nullptr;
  }
  cache.emplace(key, img);
  return img;
}

}  // namespace plat
