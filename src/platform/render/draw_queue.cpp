/*
 * Turns the list of all renderers into sorted, culled draw items for a camera or a light. Both
 * collectors clear the queue, fill it through MakeItem and finish in SortAndGroup, which sorts the
 * items, cuts the opaque ones into runs and then orders the runs. Runs refer to opaque items by
 * index, so the opaque vector must not be reordered once they are built.
 */
#include "platform/render/draw_queue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh.h"

namespace plat {

namespace {

// False means either nothing to draw or a transparent item. Callers tell them apart by item.mesh,
// which stays null in the first case, so the item passed in must be fresh.
bool MakeItem(const Renderer& r, DrawItem& item, Bounds& worldBounds) {
  Drawable d;
  if (!r.GetDrawable(d) || !d.mesh) return false;
  const Mat4 objectMatrix = r.transform().localToWorldMatrix();
  item.mesh = d.mesh;
  item.texture = d.texture;
  item.model = objectMatrix * d.localMatrix;
  item.color = d.color;
  item.uvTransform = Vec4(d.uvScale, d.uvOffset);
  item.unlit = d.unlit;
  item.castShadows = r.castShadows;
  item.receiveShadows = r.receiveShadows;
  worldBounds = d.mesh->bounds().Transformed(item.model);
  const Vec3 size = worldBounds.size();
  item.extent = std::max(size.x, std::max(size.y, size.z));
  item.girth = size.x + size.y + size.z;
  return !d.transparent;  // the caller files it by this
}

std::uint64_t TextureKey(const Image* img) { return img ? img->id : 0; }

// The keys before viewDepth cover what SameBatch compares, so items that can share a draw end up
// adjacent. A switch added to SameBatch belongs here too, or its runs would break into pieces.
bool OpaqueOrder(const DrawItem& a, const DrawItem& b) {
  if (a.unlit != b.unlit) return a.unlit < b.unlit;
  if (a.receiveShadows != b.receiveShadows) return a.receiveShadows < b.receiveShadows;
  if (TextureKey(a.texture) != TextureKey(b.texture)) return TextureKey(a.texture) < TextureKey(b.texture);
  if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
  return a.viewDepth < b.viewDepth;  // near first inside a run helps early depth rejection
}

}  // namespace

bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit &&
         a.receiveShadows == b.receiveShadows;
}

void DrawQueue::Collect(const Camera& camera) {
  Clear();
  const Frustum frustum = Frustum::FromMatrix(camera.viewProjectionMatrix());
  const Vec3 eye = camera.transform().position();
  const Vec3 forward = camera.transform().forward();
  for (Renderer* r : Renderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    // The mask keeps the shift within 0..31, as shifting an int by 32 or more is undefined; layer
    // 33 would test bit 1.
    if (!(camera.cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
    DrawItem item;
    Bounds world;
    const bool opaqueItem = MakeItem(*r, item, world);
    if (!item.mesh || !frustum.Intersects(world) || r->HiddenFrom(camera)) continue;
    // Depth is measured to the centre of the world bounds, so a large transparent object sorts by
    // its middle, not its nearest point.
    item.viewDepth = glm::dot(world.center - eye, forward);
    (opaqueItem ? opaque : transparent).push_back(item);
  }
  SortAndGroup();
}

void DrawQueue::CollectShadowCasters(const Mat4& lightViewProjection) {
  Clear();
  const Frustum frustum = Frustum::FromMatrix(lightViewProjection);
  for (Renderer* r : Renderer::All()) {
    if (!r->castShadows || !r->isActiveAndEnabled()) continue;
    DrawItem item;
    Bounds world;
    const bool opaqueItem = MakeItem(*r, item, world);
    // Transparent renderers are left out, so they cast no shadow. Nothing sets viewDepth here, and
    // it stays 0 for each caster.
    if (!item.mesh || !opaqueItem || !frustum.Intersects(world)) continue;
    // Shadows ignore texture and lighting switches, so only the mesh splits a run.
    item.texture = nullptr;
    item.unlit = false;
    item.receiveShadows = true;
    opaque.push_back(item);
  }
  SortAndGroup();
}

void DrawQueue::SortAndGroup() {
  std::sort(opaque.begin(), opaque.end(), OpaqueOrder);
  // Transparent items get no runs: blending depends on the far to near order, which grouping by
  // mesh would upset.
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
  opaqueRuns.clear();
  for (std::uint32_t i = 0; i < opaque.size(); ++i) {
    // Comparing with the run's first item is enough, because SameBatch tests plain equality. Items
    // A A B give the runs {0, 2} and {2, 1}.
    if (!opaqueRuns.empty() && SameBatch(opaque[opaqueRuns.back().first], opaque[i])) {
      DrawRun& run = opaqueRuns.back();
      ++run.count;
      run.extent = std::max(run.extent, opaque[i].extent);
      run.girth = std::max(run.girth, opaque[i].girth);
    } else {
      opaqueRuns.push_back({i, 1, opaque[i].extent, opaque[i].girth});
    }
  }
  // Lengths are compared to the centimetre: a road's surface and its slab come out of their
  // transforms a rounding apart.
  const auto centimetres = [](float metres) { return std::lround(double(metres) * 100.0); };
  std::stable_sort(opaqueRuns.begin(), opaqueRuns.end(), [&](const DrawRun& a, const DrawRun& b) {
    // Rounding to whole centimetres keeps the ordering consistent, which a tolerance test would
    // not: 10.001 m and 10.003 m both become 1000, so girth decides between them.
    const long ea = centimetres(a.extent), eb = centimetres(b.extent);
    return ea != eb ? ea < eb : a.girth < b.girth;
  });
}

}  // namespace plat
