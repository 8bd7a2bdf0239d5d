#pragma once
// A line (or lines) of text placed in the world, facing the object's -z (readable by a camera
// looking along +z at it). Glyphs come from the shared font atlas; the quad mesh is rebuilt only
// when the text, its layout settings or the atlas layout change.
#include <memory>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace plat {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class FontAtlas;

class TextMesh : public Renderer {
  PLAT_COMPONENT(TextMesh)
 public:
  TextMesh();

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  // Height of one line in world units.
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  Color color = Color::White();

  // The font atlas to use (the default one when unset).
  void SetAtlas(FontAtlas* atlas) { atlas_ = atlas; dirty_ = true; }

  bool GetLocalBounds(Bounds& out) const override;
  bool GetDrawable(Drawable& out) const override;
  // The generated glyph quads (built on demand).
  const Mesh& mesh() const;
  void Fields(FieldVisitor& f) override;

 private:
  void Rebuild() const;
  FontAtlas& atlas() const;

  std::string text_;
  FontAtlas* atlas_ = nullptr;
  mutable std::shared_ptr<Mesh> mesh_;
  mutable bool dirty_ = true;
  mutable std::uint64_t builtLayout_ = 0;
  mutable float builtSize_ = 0, builtSpacing_ = 0;
  mutable TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
  mutable TextAlignment builtAlignment_ = TextAlignment::Center;
  mutable Color builtColor_;
};

}  // namespace plat
