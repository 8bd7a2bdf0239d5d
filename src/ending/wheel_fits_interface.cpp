/*
 * Keeps the 3-D wheel as large as the space left by the interface allows and centred in it, on
 * whatever screen it is drawn. While the wheel is active, each Update first resizes the panel,
 * then measures the free area in pixels, because that area ends at the panel's top edge. The drawn
 * bounds and the framing's targets are then compared in the framing's view space. The result goes
 * out only as the framing's four paddings; the camera itself is not touched here.
 */
#include "ending/wheel_fits_interface.h"

#include <algorithm>
#include <limits>

#include "cameras/camera_multi_target.h"
#include "ending/m_wheel_of_fortune.h"
#include "platform/core/game_object.h"
#include "platform/math/rotation.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

PLAT_REGISTER_COMPONENT(WheelFitsInterface);

namespace {
bool Shown(const plat::RectTransform* rt) { return rt && rt->gameObject()->activeInHierarchy(); }

float MarginPixels(float share) {
  return share * float(std::min(plat::Screen::width(), plat::Screen::height()));
}

// A box in the framing's view space (x right, y up).
struct Extent {
  // Starts inside out, so the first point added sets all four sides.
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -minX, maxY = -minX;
  void Add(const plat::Vec3& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Also true for a single point or a flat line, which keeps the divisions by drawn width and
  // height in Update off zero.
  bool Empty() const { return !(maxX > minX && maxY > minY); }
};
}  // namespace

void WheelFitsInterface::Start() {
  // The starting height is the floor for RaisePanel, so it is taken before any resize.
  if (plat::RectTransform* panel = Panel.get()) panelHeight_ = panel->sizeDelta.y;
}

plat::UiRect WheelFitsInterface::FreeArea() const {
  const float width = float(plat::Screen::width()), height = float(plat::Screen::height());
  const plat::Screen::Insets safe = plat::Screen::safeInsets();
  float top = safe.top, bottom = height - safe.bottom;
  for (const auto& ref : Above) {
    if (const plat::RectTransform* rt = ref.get(); Shown(rt)) {
      const plat::UiRect r = rt->screenRect();
      top = std::max(top, r.y + r.height);
    }
  }
  if (const plat::RectTransform* panel = Panel.get(); Shown(panel)) bottom = std::min(bottom, panel->screenRect().y);
  const float m = MarginPixels(Margin);
  const float left = safe.left + m, right = width - safe.right - m;
  // Clamped at zero when the interface leaves no room; Update then keeps the previous paddings.
  return {left, top + m, std::max(right - left, 0.0f), std::max(bottom - top - 2 * m, 0.0f)};
}

void WheelFitsInterface::RaisePanel() {
  plat::RectTransform* panel = Panel.get();
  if (!Shown(panel) || panelHeight_ <= 0) return;
  const plat::UiRect r = panel->screenRect();
  const float scale = panel->sizeDelta.y > 0 ? r.height / panel->sizeDelta.y : 0.0f;  // pixels per canvas unit
  if (scale <= 0) return;
  float coverTop = std::numeric_limits<float>::infinity();
  for (const auto& ref : Covers) {
    if (const plat::RectTransform* rt = ref.get(); Shown(rt)) coverTop = std::min(coverTop, rt->screenRect().y);
  }
  float wanted = panelHeight_;
  // Screen y grows downward. With the panel's bottom at 1920, the highest cover at 1500, a margin
  // of 20 and scale 2, wanted is 440 / 2 = 220 units. With no cover shown coverTop stays infinite
  // and the panel returns to its starting height.
  if (coverTop < r.y + r.height) {
    wanted = std::max(wanted, (r.y + r.height - coverTop + MarginPixels(Margin)) / scale);
  }
  // Differences up to half a unit are ignored, so rounding does not resize the panel every frame.
  if (std::abs(wanted - panel->sizeDelta.y) > 0.5f) panel->SetSizeWithCurrentAnchors(1, wanted);
}

void WheelFitsInterface::Update() {
  M_WheelOfFortune* wheel = M_WheelOfFortune::I();
  ::CameraMultiTarget* framing = Framing.get();
  if (!wheel || !wheel->IsActive || !framing || !framing->isActiveAndEnabled()) return;
  RaisePanel();
  const plat::UiRect free = FreeArea();
  if (free.width <= 0 || free.height <= 0) return;

  // The framing's targets and the wheel as drawn, seen along the framing's view.
  const plat::Quat toView = glm::inverse(plat::math::FromEuler(framing->Pitch, framing->Yaw, framing->Roll));
  Extent targets, drawn;
  for (const auto& t : framing->_targets) {
    if (const plat::GameObject* o = t.get()) targets.Add(toView * o->transform().position());
  }
  renderers_.clear();
  for (const auto& part : Parts) {
    if (plat::GameObject* o = part.get()) o->GetComponentsInChildren<plat::Renderer>(renderers_);
  }
  for (const plat::Renderer* r : renderers_) {
    const plat::Bounds b = r->bounds();
    const plat::Vec3 lo = b.min(), hi = b.max();
    // The bits of i pick the corner: 5 gives hi.x, lo.y, hi.z. All eight are needed because the
    // view may be rotated against the box.
    for (int i = 0; i < 8; ++i) drawn.Add(toView * plat::Vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
  }
  if (targets.Empty() || drawn.Empty()) return;

  // Pixels per world unit at the wheel: as large as the free area allows.
  const float s = std::min(free.width / (drawn.maxX - drawn.minX), free.height / (drawn.maxY - drawn.minY));
  const float width = float(plat::Screen::width()), height = float(plat::Screen::height());
  // The view's centre such that the drawn wheel's centre lands on the free area's centre.
  const float cx = free.x + free.width / 2, cy = free.y + free.height / 2;
  // At width 1000, cx 600 and s 100 the view centre lies one unit left of the wheel's, which puts
  // the wheel 100 pixels right of centre.
  const float viewX = (drawn.minX + drawn.maxX) / 2 + (width / 2 - cx) / s;
  // The sign flips because view y points up.
  const float viewY = (drawn.minY + drawn.maxY) / 2 - (height / 2 - cy) / s;
  const float halfW = width / (2 * s), halfH = height / (2 * s);
  // A region of the screen's own shape fits both ways at once, so it is shown exactly.
  framing->PaddingLeft = targets.minX - (viewX - halfW);
  // A padding goes negative when a target lies outside the wanted region.
  framing->PaddingRight = (viewX + halfW) - targets.maxX;
  framing->PaddingDown = targets.minY - (viewY - halfH);
  framing->PaddingUp = (viewY + halfH) - targets.maxY;
}

void WheelFitsInterface::Fields(plat::FieldVisitor& f) {
  f("Framing", Framing);
  f("Parts", Parts);
  f("Above", Above);
  f("Panel", Panel);
  f("Covers", Covers);
  f("Margin", Margin);
}
