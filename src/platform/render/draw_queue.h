#pragma once
// The per-camera list of what to draw, gathered without any graphics calls: every active,
// enabled renderer in the camera's layers whose world bounds touch its frustum. Opaque items are
// sorted so that equal (flags, texture, mesh) runs sit together and each run becomes one
// instanced draw, and the runs go from small things to big ones: the ground and the road come
// last, after the car and the scenery standing on them have filled the depth buffer, so their
// hidden pixels fail the depth test before any shading (on a software rasteriser most of a
// frame's time is shading). Of two runs as long, the flatter goes first: a road's drawn surface
// before the slab under it, whose top it hides. Transparent items are sorted far to near. The GL backend consumes it; tests
// check culling and batching through it.
#include <cstdint>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/renderer.h"

namespace plat {

class Camera;

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Image* texture = nullptr;
  Mat4 model{1.0f};
  Color color;
  Vec4 uvTransform{1, 1, 0, 0};  // scale xy, offset zw
  bool unlit = false;
  bool castShadows = true;
  bool receiveShadows = true;
  float viewDepth = 0;  // distance along the camera's forward
  float extent = 0;     // the largest side of the world bounds
  float girth = 0;      // the sum of its sides: of two things as long, the flatter is the smaller
};

// Consecutive opaque items that share mesh, texture and switches: one instanced draw.
struct DrawRun {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  float extent = 0;  // of its biggest item
  float girth = 0;   // the largest of its items
};

struct DrawQueue {
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<DrawRun> opaqueRuns;

  void Clear() {
    opaque.clear();
    transparent.clear();
    opaqueRuns.clear();
  }
  // Fills the queue for this camera (allocation-free once the vectors have grown).
  void Collect(const Camera& camera);
  // Every shadow caster whose bounds touch the light's view volume.
  void CollectShadowCasters(const Mat4& lightViewProjection);

 private:
  void SortAndGroup();
};

bool SameBatch(const DrawItem& a, const DrawItem& b);

}  // namespace plat
