/*
 * Builds the triangles of an image in local units and sends them to the draw list in screen space.
 * Populate fits the rectangle to the sprite's aspect if asked, then picks a partial fill, a
 * nine-part sliced layout or one plain quad. The builders append position and texture coordinate
 * pairs, three per triangle, to a scratch list; only the last step applies the transform, colour
 * and clipping.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/fields.h"

namespace plat {
PLAT_REGISTER_COMPONENT(UiImage);

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Vec2 UvAt(const LocalRect& r, const UiRect& uv, Vec2 p) {
  // A side of zero length gives fraction 0 instead of a division by zero.
  float fx = r.size.x != 0 ? (p.x - r.min.x) / r.size.x : 0;
  float fy = r.size.y != 0 ? (p.y - r.min.y) / r.size.y : 0;
  return {uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};  // local y up, image rows down
}

// Texture coordinates come from the place within `full`, so a partly filled image is cropped, not
// squeezed.
void PushQuad(const LocalRect& full, const UiRect& uv, Vec2 lo, Vec2 hi, std::vector<FillVertex>& out) {
  Vec2 c[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({c[i], UvAt(full, uv, c[i])});
}

// Where a ray from the centre at `angle` leaves the rectangle.
Vec2 BoundaryPoint(const LocalRect& r, float angle) {
  Vec2 half = r.size * 0.5f;
  Vec2 d{std::cos(angle), std::sin(angle)};
  // The side reached first limits the ray. A ray parallel to a pair of sides never meets them,
  // hence infinity: with half size (50, 20) and angle 0, tx is 50 and the point is the middle of
  // the right side.
  float tx = std::abs(d.x) > 1e-7f ? half.x / std::abs(d.x) : INFINITY;
  float ty = std::abs(d.y) > 1e-7f ? half.y / std::abs(d.y) : INFINITY;
  return r.center() + d * std::min(tx, ty);
}

void RadialFill(const LocalRect& r, const UiRect& uv, int origin, float amount, bool clockwise,
                std::vector<FillVertex>& out) {
  // Start angles with y up: 0 bottom, 1 right, 2 top, 3 left.
  static const float kStart[4] = {-0.5f * std::numbers::pi_v<float>, 0, 0.5f * std::numbers::pi_v<float>,
                                  std::numbers::pi_v<float>};
  float start = kStart[std::clamp(origin, 0, 3)];
  float sign = clockwise ? -1.0f : 1.0f;  // y is up: clockwise turns to smaller angles
  float sweep = amount * kTwoPi;

  // Sweep offsets of the points on the outline: start, the corners passed, end.
  float offsets[6];
  // At most six entries: the start, four corners and the end.
  int n = 0;
  offsets[n++] = 0;
  Vec2 half = r.size * 0.5f;
  float corners[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 c{(i == 0 || i == 3) ? half.x : -half.x, i < 2 ? half.y : -half.y};
    // Turns each corner's angle into a distance along the sweep. fmod keeps the sign, so negatives
    // get a full turn added. For a square filled clockwise from the top, the upper right corner is
    // at 45 degrees and the upper left at -45, which becomes 315.
    float d = std::fmod((std::atan2(c.y, c.x) - start) * sign, kTwoPi);
    corners[i] = d < 0 ? d + kTwoPi : d;
  }
  std::sort(corners, corners + 4);
  for (float d : corners) {
    // Only corners strictly inside the sweep count; one at its end would add an empty triangle. A
    // quarter of that square sweeps 90 degrees and passes the corner at 45, giving two triangles.
    if (d > 1e-6f && d < sweep - 1e-6f) offsets[n++] = d;
  }
  offsets[n++] = sweep;

  Vec2 centre = r.center();
  // Neighbouring points lie on the same side of the rectangle, so each triangle's outer edge
  // follows the outline.
  for (int i = 0; i + 1 < n; ++i) {
    Vec2 a = BoundaryPoint(r, start + sign * offsets[i]);
    Vec2 b = BoundaryPoint(r, start + sign * offsets[i + 1]);
    out.push_back({centre, UvAt(r, uv, centre)});
    out.push_back({a, UvAt(r, uv, a)});
    out.push_back({b, UvAt(r, uv, b)});
  }
}

}  // namespace

void BuildFillTriangles(const LocalRect& r, const UiRect& uv, FillMethod method, int origin, float amount,
                        bool clockwise, std::vector<FillVertex>& out) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0 || r.size.x == 0 || r.size.y == 0) return;
  Vec2 lo = r.min, hi = r.max();
  switch (method) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the right, other values from the left. For x from 0 to 200 and amount
      // 0.25, origin 1 covers 150 to 200.
      if (origin == 1) lo.x = hi.x - r.size.x * amount;
      else hi.x = lo.x + r.size.x * amount;
      PushQuad(r, uv, lo, hi, out);
      return;
    case FillMethod::Vertical:
      // Origin 1 fills from the top, other values from the bottom.
      if (origin == 1) lo.y = hi.y - r.size.y * amount;
      else hi.y = lo.y + r.size.y * amount;
      PushQuad(r, uv, lo, hi, out);
      return;
    case FillMethod::Radial360:
      if (amount >= 1) {
        PushQuad(r, uv, lo, hi, out);
        return;
      }
      RadialFill(r, uv, origin, amount, clockwise, out);
      return;
  }
}

float TrianglesArea(const std::vector<FillVertex>& t) {
  float area = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec2 a = t[i + 1].position - t[i].position, b = t[i + 2].position - t[i].position;
    // Half the cross product; the absolute value makes the winding order irrelevant. Overlapping
    // triangles are counted separately.
    area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
  }
  return area;
}

void BuildSlicedTriangles(const LocalRect& r, const UiRect& uv, const Vec4& border, const Vec4& uvBorder,
                          std::vector<FillVertex>& out) {
  // Local y is up: the bottom border is border.w, the top border.y.
  float left = border.x, right = border.z, bottom = border.w, top = border.y;
  // Borders too wide for the rectangle shrink in proportion, each axis on its own. Two borders of
  // 30 in a width of 40 become 20 each, leaving no middle column.
  const float shrinkX = left + right > r.size.x && left + right > 0 ? r.size.x / (left + right) : 1.0f;
  const float shrinkY = top + bottom > r.size.y && top + bottom > 0 ? r.size.y / (top + bottom) : 1.0f;
  left *= shrinkX; right *= shrinkX; bottom *= shrinkY; top *= shrinkY;
  const float xs[4] = {r.min.x, r.min.x + left, r.min.x + r.size.x - right, r.min.x + r.size.x};
  const float ys[4] = {r.min.y, r.min.y + bottom, r.min.y + r.size.y - top, r.min.y + r.size.y};
  // Image rows run down: v grows from the top border to the bottom one.
  const float us[4] = {uv.x, uv.x + uvBorder.x * uv.width, uv.x + (1 - uvBorder.z) * uv.width, uv.x + uv.width};
  // Rows go from bottom to top like ys, so v starts at its largest value and falls.
  const float vs[4] = {uv.y + uv.height, uv.y + (1 - uvBorder.w) * uv.height, uv.y + uvBorder.y * uv.height, uv.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A zero border or a middle squeezed to nothing leaves an empty cell, which is skipped.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 c[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      const Vec2 t[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({c[k], t[k]});
    }
}

void UiImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

LocalRect UiImage::DrawRect(const LocalRect& r) const {
  if (!preserveAspect || !sprite || r.size.y <= 0) return r;
  float want = sprite->aspect();
  float have = r.size.x / r.size.y;
  LocalRect out = r;
  // Only the side that is too long is cut, so the result stays inside r. An aspect of 1 in 200 by
  // 100 gives 100 by 100, centred by the line that sets min.
  if (have > want) out.size.x = r.size.y * want;
  else out.size.y = r.size.x / want;
  out.min = r.center() - out.size * 0.5f;
  return out;
}

void UiImage::Populate(UiDrawList& list, const UiDrawContext& ctx) {
  Color c = finalColor(ctx.alpha);
  if (c.a <= 0) return;
  const Image* texture = sprite && sprite->image ? sprite->image.get() : nullptr;
  UiRect uv = sprite ? sprite->uvRect() : UiRect{0, 0, 1, 1};
  LocalRect r = DrawRect(ctx.rect);
  // Clearing keeps the vector's capacity, so repeated draws need not allocate again.
  scratch_.clear();
  if (type == ImageType::Filled) {
    BuildFillTriangles(r, uv, fillMethod, fillOrigin, fillAmount_, fillClockwise, scratch_);
  } else if (type == ImageType::Sliced && sprite && sprite->image && !sprite->image->empty()) {
    // Without a pixel rectangle the sprite's size is that of the whole image.
    const Vec2 px = sprite->pixelRect.width > 0 ? Vec2(sprite->pixelRect.width, sprite->pixelRect.height)
                                                : Vec2(sprite->image->width, sprite->image->height);
    const Vec4 b = sprite->border * pixelsPerUnitMultiplier;
    // The multiplier changes only the drawn border, not the part of the texture it shows. A border
    // of 8 in a sprite 64 pixels wide takes 0.125 of the texture, and with a multiplier of 2 is
    // drawn 16 units wide.
    BuildSlicedTriangles(r, uv, b, sprite->border / Vec4(px.x, px.y, px.x, px.y), scratch_);
  } else {
    // Amount 1 from the left is the whole rectangle. A sliced image with no usable sprite image
    // also ends up here.
    BuildFillTriangles(r, uv, FillMethod::Horizontal, 0, 1, true, scratch_);
  }
  glm::vec4 col = ToVec4(c);
  for (size_t i = 0; i + 2 < scratch_.size(); i += 3) {
    UiVertex v[3];
    for (int k = 0; k < 3; ++k) v[k] = {ctx.ToScreen(scratch_[i + k].position), scratch_[i + k].uv, col};
    list.AddTriangle(v[0], v[1], v[2], texture, ctx.clip, ctx.scissor);
  }
}

void UiImage::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite);
  f("type", type);
  f("imageType", type);  // templates: "type" already names the component
  f("fillMethod", fillMethod);
  f("fillOrigin", fillOrigin);
  // The visitor gets the member itself, bypassing SetFillAmount; BuildFillTriangles clamps the
  // amount again when drawing.
  f("fillAmount", fillAmount_);
  f("fillClockwise", fillClockwise);
  f("preserveAspect", preserveAspect);
  f("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

}  // namespace plat
