/*
 * Decides which world labels give way to the interface and to each other. Keep-out and rank
 * components list themselves in two static registries while enabled. Hides first tests a label
 * against the keep-out rectangles, then looks a ranked label up in a sorted list kept per camera,
 * which is reused until the frame, the registry version or that label's box changes. ScreenBoxOf
 * brings a box in local space into the interface's pixels.
 */
#include "platform/ui/world_label_keep_out.h"

#include <algorithm>
#include <array>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace plat {
PLAT_REGISTER_COMPONENT(WorldLabelKeepOut);
PLAT_REGISTER_COMPONENT(WorldLabelRank);

namespace {
// Drops dead references on the way and adds self only if absent, so enabling twice leaves one
// entry.
template <class T>
void Enlist(std::vector<Ref<T>>& all, T* self) {
  std::erase_if(all, [](const Ref<T>& r) { return !r; });
  if (std::find(all.begin(), all.end(), self) == all.end()) all.emplace_back(self);
}
template <class T>
void Strike(std::vector<Ref<T>>& all, T* self) {
  std::erase_if(all, [self](const Ref<T>& r) { return !r || r == self; });
}
}  // namespace

std::vector<Ref<WorldLabelKeepOut>>& WorldLabelKeepOut::Registry() {
  static std::vector<Ref<WorldLabelKeepOut>> all;
  return all;
}

void WorldLabelKeepOut::OnEnable() { Enlist(Registry(), this); }
void WorldLabelKeepOut::OnDisable() { Strike(Registry(), this); }

namespace {
// Strict comparisons: boxes that only share an edge do not touch.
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
  for (const Ref<WorldLabelKeepOut>& ref : Registry()) {
    const WorldLabelKeepOut* k = ref.get();
    if (!k || !k->InForce()) continue;
    const RectTransform* rt = k->GetComponent<RectTransform>();
    if (rt && Touch(rt->screenRect(), box)) return true;
  }
  return false;
}

std::vector<Ref<WorldLabelRank>>& WorldLabelRank::Registry() {
  static std::vector<Ref<WorldLabelRank>> all;
  return all;
}

void WorldLabelRank::OnEnable() {
  Enlist(Registry(), this);
  ++registryVersion_;
}

void WorldLabelRank::OnDisable() {
  Strike(Registry(), this);
  ++registryVersion_;
}

// Counts up on every visit, whether or not the rank changed. Code that sets rank directly does not
// pass here, so a list already made this frame keeps the old order.
void WorldLabelRank::Fields(FieldVisitor& f) {
  f("rank", rank);
  ++registryVersion_;  // a new rank changes the order
}

namespace {
// Which ranked labels one camera shows this frame. Worked out once a frame for all of them (the
// end road carries over a hundred), at the first question; asked again within the frame for a
// label that has moved since, it is worked out anew.
struct RankedLabel {
  const TextMesh* label;
  UiRect box;
  int rank;
  float distance;
  bool hidden;
};
// One camera's answer, stamped with the frame and registry version it was worked out for. The
// label pointers are raw, and Hides reads an existing list only while both stamps match.
struct RankedView {
  const Camera* camera = nullptr;
  bool worked = false;
  std::uint64_t frame = 0, version = 0;
  std::vector<RankedLabel> labels;
};

bool SameBox(const UiRect& a, const UiRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

bool WorldLabelKeepOut::Hides(const TextMesh& label, const Camera& camera, const UiRect& box) {
  if (Crosses(box)) return true;
  const WorldLabelRank* own = label.GetComponent<WorldLabelRank>();
  if (!own || !own->isActiveAndEnabled()) return false;

  // Four cameras keep their lists. A further one takes over the slots in turn, and a camera pushed
  // out has its list worked out again when next asked about.
  static std::array<RankedView, 4> views;
  static std::size_t nextView = 0;
  RankedView* view = nullptr;
  for (RankedView& v : views) {
    if (v.camera == &camera) view = &v;
  }
  if (!view) {
    view = &views[nextView];
    nextView = (nextView + 1) % views.size();
    *view = RankedView{};
    view->camera = &camera;
  }
  auto find = [&]() -> RankedLabel* {
    for (RankedLabel& r : view->labels) {
      if (r.label == &label) return &r;
    }
    return nullptr;
  };
  const bool fresh =
      view->worked && view->frame == Time::frameCount() && view->version == WorldLabelRank::registryVersion_;
  RankedLabel* mine = fresh ? find() : nullptr;
  // A label absent from a fresh list does not trigger a rebuild and is reported as not hidden.
  if (!fresh || (mine && !SameBox(mine->box, box))) {
    view->worked = true;
    view->frame = Time::frameCount();
    view->version = WorldLabelRank::registryVersion_;
    view->labels.clear();
    const float width = float(Screen::width()), height = float(Screen::height());
    const Vec3 eye = camera.transform().position();
    for (const Ref<WorldLabelRank>& ref : WorldLabelRank::Registry()) {
      const WorldLabelRank* k = ref.get();
      const TextMesh* t = k ? k->GetComponent<TextMesh>() : nullptr;
      UiRect b;
      if (!t || !t->isActiveAndEnabled() || t->text().empty() || !t->ScreenBox(camera, b)) continue;
      if (b.x >= width || b.y >= height || b.x + b.width <= 0 || b.y + b.height <= 0) continue;  // off the screen
      const float distance = glm::length(t->transform().position() - eye);
      // A label crossing a keep-out rectangle enters already hidden, so it cannot push out those
      // ranked below it.
      view->labels.push_back({t, b, k->rank, distance, Crosses(b)});
    }
    // Higher rank first, then the nearer label; full ties keep registry order.
    std::stable_sort(view->labels.begin(), view->labels.end(), [](const RankedLabel& a, const RankedLabel& b) {
      return a.rank != b.rank ? a.rank > b.rank : a.distance < b.distance;
    });
    // In that order, each label is drawn unless it would cross one drawn before it.
    for (std::size_t i = 0; i < view->labels.size(); ++i) {
      RankedLabel& r = view->labels[i];
      // Only visible labels block. If A touches B and B touches C but A misses C, B is hidden and
      // C stays.
      for (std::size_t j = 0; j < i && !r.hidden; ++j) {
        if (!view->labels[j].hidden && Touch(view->labels[j].box, r.box)) r.hidden = true;
      }
    }
    mine = find();
  }
  return mine && mine->hidden;
}

// Appends to out without clearing it, so earlier contents stay.
void WorldLabelKeepOut::ShownRects(std::vector<UiRect>& out) {
  for (const Ref<WorldLabelKeepOut>& ref : Registry()) {
    const WorldLabelKeepOut* k = ref.get();
    if (!k || !k->InForce()) continue;
    if (const RectTransform* rt = k->GetComponent<RectTransform>()) out.push_back(rt->screenRect());
  }
}

// Projects all eight corners, since a turned box may have its screen extremes at any of them.
// Returns false, leaving out untouched, as soon as one corner is not beyond the near plane.
bool ScreenBoxOf(const Camera& camera, const Bounds& localBox, const Mat4& localToWorld, UiRect& out) {
  const Vec3 lo = localBox.min(), hi = localBox.max();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks low or high on one axis: i = 5 is binary 101, giving hi.x, lo.y, hi.z.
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
