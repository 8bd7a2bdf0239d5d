/*
 * Turns a string into a mesh with one textured quad per glyph, built only when asked for. Changing
 * the text just marks the mesh dirty; mesh() compares the inputs of the last build with the
 * current ones and rebuilds if they differ. Bounds, drawing and the screen box that decides hiding
 * all go through mesh(), so they see the same geometry.
 */
#include "platform/render/text_mesh.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/ui/font_library.h"
#include "platform/ui/world_label_keep_out.h"

namespace plat {

PLAT_REGISTER_COMPONENT(TextMesh);

TextMesh::TextMesh() : mesh_(std::make_shared<Mesh>("TextMesh")) { castShadows = false; }

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

bool TextMesh::Stale() const {
  // Size, spacing, anchor and colour are compared by value, so writing them directly needs no
  // dirty flag. The generation counts as an input because glyph UVs go stale when the atlas
  // restarts.
  return dirty_ || builtGeneration_ != FontLibrary::Instance().generation() ||
         builtSize_ != characterSize || builtSpacing_ != lineSpacing || builtAnchor_ != anchor ||
         !(builtColor_ == color);
}

const Mesh& TextMesh::mesh() const {
  if (Stale()) Rebuild();
  return *mesh_;
}

void TextMesh::Rebuild() const {
  FontLibrary& fonts = FontLibrary::Instance();
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  std::vector<Color> col;
  std::vector<Vec3> n;
  std::vector<std::uint32_t> tri;
  // With empty text or no loaded font the arrays stay empty; the empty mesh is still stored as
  // built, and bounds and drawing then report nothing.
  if (!text_.empty() && fonts.EnsureLoaded()) {
    TextSettings s;
    s.fontSize = kRasterSize;
    s.alignment = anchor;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = lineSpacing;
    s.pixelsPerUnit = 1;
    const std::u32string chars = DecodeUtf8(text_);
    // A zero-size rectangle at the origin: the anchor puts the block around the origin.
    const std::uint64_t before = fonts.generation();
    LayoutText(chars, s, LocalRect{}, layout_);
    // Laying out may have restarted a full atlas, leaving earlier glyphs' UVs stale; once
    // more on the fresh atlas fixes them.
    if (fonts.generation() != before) LayoutText(chars, s, LocalRect{}, layout_);
    // Layout runs at kRasterSize whatever the character size, so a length of kRasterSize in the
    // layout becomes characterSize local units.
    const float scale = characterSize / float(kRasterSize);
    for (const PlacedGlyph& g : layout_.glyphs) {
      const Vec2 a = g.min * scale, b = (g.min + g.size) * scale;
      // Indices count from the glyph's first vertex: the second glyph starts at 4 and gets
      // triangles 4, 6, 5 and 4, 7, 6.
      const auto base = static_cast<std::uint32_t>(v.size());
      v.insert(v.end(), {Vec3(a.x, a.y, 0), Vec3(b.x, a.y, 0), Vec3(b.x, b.y, 0), Vec3(a.x, b.y, 0)});
      // UiRect is top-left origin: y is the glyph's top row in the atlas.
      const float u0 = g.uv.x, u1 = g.uv.x + g.uv.width, vTop = g.uv.y, vBottom = g.uv.y + g.uv.height;
      uv.insert(uv.end(), {Vec2(u0, vBottom), Vec2(u1, vBottom), Vec2(u1, vTop), Vec2(u0, vTop)});
      for (int k = 0; k < 4; ++k) {
        col.push_back(color);
        n.push_back(Vec3(0, 0, -1));
      }
      // Wound to face -z (towards a camera looking along +z).
      tri.insert(tri.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  }
  mesh_->SetVertices(std::move(v));
  mesh_->SetNormals(std::move(n));
  mesh_->SetUV(std::move(uv));
  mesh_->SetColors(std::move(col));
  mesh_->SetTriangles(std::move(tri));
  dirty_ = false;
  // Read after the layout, which can itself advance the generation; the value from before would
  // make the new mesh look stale at once.
  builtGeneration_ = fonts.generation();
  builtSize_ = characterSize;
  builtSpacing_ = lineSpacing;
  builtAnchor_ = anchor;
  builtColor_ = color;
}

bool TextMesh::GetLocalBounds(Bounds& out) const {
  const Mesh& m = mesh();
  if (m.vertexCount() == 0) return false;
  out = m.bounds();
  return true;
}

bool TextMesh::GetDrawable(Drawable& out) const {
  if (Covered()) return false;
  const Mesh& m = mesh();
  if (m.triangleCount() == 0) return false;
  FillFromMaterial(out);
  out.mesh = &m;
  // Replaces the material's texture, since the UVs only fit the font atlas. The label's own colour
  // travels in the vertices, so `out.color` stays the material's.
  out.texture = &FontLibrary::Instance().atlas();
  out.unlit = true;
  out.transparent = true;
  return true;
}

bool TextMesh::ScreenBox(const Camera& camera, UiRect& out) const {
  Bounds local;
  if (!GetLocalBounds(local)) return false;
  return ScreenBoxOf(camera, local, transform().localToWorldMatrix(), out);
}

bool TextMesh::HiddenFrom(const Camera& camera) const {
  UiRect box;
  return ScreenBox(camera, box) && WorldLabelKeepOut::Hides(*this, camera, box);
}

void TextMesh::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("text", text_);
  // The visitor may have written the text without going through SetText, and Stale() does not
  // compare text, so the flag must be set here.
  dirty_ = true;
  f("characterSize", characterSize);
  f("lineSpacing", lineSpacing);
  f("anchor", anchor);
  f("color", color);
}

}  // namespace plat
