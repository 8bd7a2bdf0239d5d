#include "platform/ui/world_label_keep_out.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace plat {
PLAT_REGISTER_COMPONENT(WorldLabelKeepOut);

std::vector<WorldLabelKeepOut*>& WorldLabelKeepOut::Registry() {
  static std::vector<WorldLabelKeepOut*> all;
  return all;
}

void WorldLabelKeepOut::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void WorldLabelKeepOut::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

namespace {
bool Touch(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

bool WorldLabelKeepOut::InForce() const {
  if (!isActiveAndEnabled()) return false;
  // A counter that shows nothing yet (no coins picked up) keeps nothing out.
  const Text* text = GetComponent<Text>();
  return !text || !text->text().empty();
}

bool WorldLabelKeepOut::Crosses(const UiRect& box) {
  for (WorldLabelKeepOut* k : Registry()) {
    if (!k->InForce()) continue;
    const RectTransform* rt = k->GetComponent<RectTransform>();
    if (rt && Touch(rt->screenRect(), box)) return true;
  }
  return false;
}

void WorldLabelKeepOut::ShownRects(std::vector<UiRect>& out) {
  for (WorldLabelKeepOut* k : Registry()) {
    if (!k->InForce()) continue;
    if (const RectTransform* rt = k->GetComponent<RectTransform>()) out.push_back(rt->screenRect());
  }
}

bool ScreenBoxOf(const Camera& camera, const Bounds& localBox, const Mat4& localToWorld, UiRect& out) {
  const Vec3 lo = localBox.min(), hi = localBox.max();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const Vec3 world = Vec3(localToWorld * Vec4(corner, 1.0f));
    const Vec3 p = camera.WorldToScreenPoint(world);
    if (p.z <= camera.nearClipPlane) return false;
    // The camera's screen points grow upward; the interface's pixels grow downward.
    const float x = p.x, y = float(Screen::height()) - p.y;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  out = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

}  // namespace plat
