#pragma once
// A line (or lines) of text placed in the world, facing the object's -z (readable by a camera
// looking along +z at it). Glyphs come from the interface's font library (DejaVu Sans with the
// CJK fallback) and its shared atlas; the quad mesh is rebuilt only when the text, its layout
// settings or the atlas change.
#include <memory>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/text_layout.h"

namespace plat {

class TextMesh : public Renderer {
  PLAT_COMPONENT(TextMesh)
 public:
  // Pixels per em the glyphs are rasterised at.
  static constexpr int kRasterSize = 64;

  TextMesh();

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  // Height of one em in world units.
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  // Where the object's origin sits on the text block; also the alignment of the lines.
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Color color = Color::White();

  // While an interface screen covers the view (a menu, a result), world labels are not drawn: a
  // word on the road must not read through the screen's title. Covers count, so two screens
  // that cover at once uncover only when both are gone.
  static void AddCover() { ++covers_; }
  static void RemoveCover() { covers_ = covers_ > 0 ? covers_ - 1 : 0; }
  static bool Covered() { return covers_ > 0; }

  bool GetLocalBounds(Bounds& out) const override;
  bool GetDrawable(Drawable& out) const override;
  // Not drawn where it would cross an interface counter (WorldLabelKeepOut) or a label it gives
  // way to (WorldLabelRank).
  bool HiddenFrom(const Camera& camera) const override;
  // Where the glyphs land on the screen (pixels, top-left origin); false when there is no text
  // or part of it is behind the camera.
  bool ScreenBox(const Camera& camera, UiRect& out) const;
  // The generated glyph quads (built on demand).
  const Mesh& mesh() const;
  void Fields(FieldVisitor& f) override;

 private:
  bool Stale() const;
  void Rebuild() const;

  static inline int covers_ = 0;

  std::string text_;
  mutable std::shared_ptr<Mesh> mesh_;
  mutable bool dirty_ = true;
  mutable std::uint64_t builtGeneration_ = 0;
  mutable float builtSize_ = 0, builtSpacing_ = 0;
  mutable TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
  mutable Color builtColor_;
  mutable TextLayout layout_;
};

}  // namespace plat
