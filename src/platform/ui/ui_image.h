#pragma once
// An interface picture: a coloured rectangle, optionally textured with a sprite, optionally
// filled only partly (progress bars, radial timers). Named UiImage because plat::Image is the
// CPU pixel buffer it draws from.
//
// Fill origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top; Radial360
// 0 = bottom, 1 = right, 2 = top, 3 = left, sweeping clockwise unless fillClockwise is off.
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace plat {

// Sliced: the sprite's border stays its size in interface units (rounded corners keep their
// radius), the middle stretches.
enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

struct FillVertex {
  Vec2 position;  // local space
  Vec2 uv;
};

// The triangles (three vertices each) covering the filled part of `rect`. `uv` is the sprite's
// region in the image (top-left origin, v down).
void BuildFillTriangles(const LocalRect& rect, const UiRect& uv, FillMethod method, int origin, float amount,
                        bool clockwise, std::vector<FillVertex>& out);
// The area the triangles cover (for tests and hit checks).
float TrianglesArea(const std::vector<FillVertex>& triangles);
// Nine quads: corners of `border` size (left, top, right, bottom in local units; shrunk to fit),
// edges stretched one way, the middle both. `uvBorder` is the same border as a share of `uv`.
void BuildSlicedTriangles(const LocalRect& rect, const UiRect& uv, const Vec4& border, const Vec4& uvBorder,
                          std::vector<FillVertex>& out);

class UiImage : public Graphic {
  PLAT_COMPONENT(UiImage)
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;  // sliced: interface units per sprite border pixel

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  void Populate(UiDrawList& list, const UiDrawContext& ctx) override;
  void Fields(FieldVisitor& f) override;

 private:
  LocalRect DrawRect(const LocalRect& rect) const;

  float fillAmount_ = 1;
  std::vector<FillVertex> scratch_;  // reused every frame
};

}  // namespace plat
