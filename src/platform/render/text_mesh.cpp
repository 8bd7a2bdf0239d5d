#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/render/font_atlas.h"

namespace plat {

PLAT_REGISTER_COMPONENT(TextMesh);

TextMesh::TextMesh() : mesh_(std::make_shared<Mesh>("TextMesh")) { castShadows = false; }

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

FontAtlas& TextMesh::atlas() const { return atlas_ ? *atlas_ : FontAtlas::Default(); }

const Mesh& TextMesh::mesh() const {
  FontAtlas& a = atlas();
  if (dirty_ || builtLayout_ != a.layoutVersion() || builtSize_ != characterSize ||
      builtSpacing_ != lineSpacing || builtAnchor_ != anchor || builtAlignment_ != alignment ||
      !(builtColor_ == color))
    Rebuild();
  return *mesh_;
}

void TextMesh::Rebuild() const {
  FontAtlas& a = atlas();
  const std::u32string chars = FontAtlas::DecodeUtf8(text_);
  // Rasterise first: adding glyphs can grow the atlas and change every UV.
  for (char32_t c : chars)
    if (c != U'\n') a.Glyph(c);

  struct Line { size_t begin, end; float width; };
  std::vector<Line> lines;
  size_t start = 0;
  float pen = 0;
  for (size_t i = 0; i <= chars.size(); ++i) {
    if (i == chars.size() || chars[i] == U'\n') {
      lines.push_back({start, i, pen});
      start = i + 1;
      pen = 0;
      continue;
    }
    pen += a.Glyph(chars[i]).advance + (i > start ? a.Kerning(chars[i - 1], chars[i]) : 0.0f);
  }

  const float scale = characterSize / a.lineHeight();  // world units per atlas pixel
  const float lineStep = a.lineHeight() * lineSpacing;
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  const float blockHeight = lineStep * float(lines.size());
  const int column = int(anchor) % 3, row = int(anchor) / 3;
  const float left = column == 0 ? 0.0f : column == 1 ? -widest * 0.5f : -widest;
  const float top = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;

  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  std::vector<Color> col;
  std::vector<Vec3> n;
  std::vector<std::uint32_t> tri;
  const float iw = 1.0f / float(a.image().width), ih = 1.0f / float(a.image().height);
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const float offset = alignment == TextAlignment::Left ? 0.0f
                         : alignment == TextAlignment::Center ? (widest - l.width) * 0.5f
                                                              : widest - l.width;
    float x = left + offset;
    const float baseline = top - a.ascender() - lineStep * float(li);
    for (size_t i = l.begin; i < l.end; ++i) {
      if (i > l.begin) x += a.Kerning(chars[i - 1], chars[i]);
      const GlyphInfo& g = a.Glyph(chars[i]);
      if (g.width > 0) {
        const float x0 = x + float(g.bearingX), y1 = baseline + float(g.bearingY);
        const float x1 = x0 + float(g.width), y0 = y1 - float(g.height);
        const float u0 = g.atlasX * iw, u1 = (g.atlasX + g.width) * iw;
        const float v0 = g.atlasY * ih, v1 = (g.atlasY + g.height) * ih;  // v0 is the top row
        const auto base = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {Vec3(x0, y0, 0) * scale, Vec3(x1, y0, 0) * scale, Vec3(x1, y1, 0) * scale,
                           Vec3(x0, y1, 0) * scale});
        uv.insert(uv.end(), {Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0), Vec2(u0, v0)});
        for (int k = 0; k < 4; ++k) {
          col.push_back(color);
          n.push_back(Vec3(0, 0, -1));
        }
        // Wound to face -z (towards a camera looking along +z).
        tri.insert(tri.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
      }
      x += g.advance;
    }
  }
  mesh_->SetVertices(std::move(v));
  mesh_->SetNormals(std::move(n));
  mesh_->SetUV(std::move(uv));
  mesh_->SetColors(std::move(col));
  mesh_->SetTriangles(std::move(tri));
  dirty_ = false;
  builtLayout_ = a.layoutVersion();
  builtSize_ = characterSize;
  builtSpacing_ = lineSpacing;
  builtAnchor_ = anchor;
  builtAlignment_ = alignment;
  builtColor_ = color;
}

bool TextMesh::GetLocalBounds(Bounds& out) const {
  const Mesh& m = mesh();
  if (m.vertexCount() == 0) return false;
  out = m.bounds();
  return true;
}

bool TextMesh::GetDrawable(Drawable& out) const {
  const Mesh& m = mesh();
  if (m.triangleCount() == 0) return false;
  FillFromMaterial(out);
  out.mesh = &m;
  out.texture = &atlas().image();
  out.unlit = true;
  out.transparent = true;
  return true;
}

void TextMesh::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("text", text_);
  dirty_ = true;
  f("characterSize", characterSize);
  f("lineSpacing", lineSpacing);
  f("anchor", anchor);
  f("alignment", alignment);
  f("color", color);
}

}  // namespace plat
