#pragma once
// Where the sun's shadow map lies: around the part of the main camera's view that shows
// shadows, sized so that turning the camera does not change it and placed on whole texels so
// that moving the camera does not make shadow edges crawl. GL-free.
#include "platform/math/types.h"

namespace plat {

class Camera;

struct ShadowSphere {
  Vec3 center{0};
  float radius = 0;
};

// The smallest sphere around the camera's view from its near plane to `distance` in front of
// it (a frustum slice; for a perspective camera its centre lies on the view axis, nearer the far
// end), its radius rounded up to a whole unit so the map's texel size changes in steps only.
ShadowSphere ViewSliceSphere(const Camera& camera, float distance);

// The light's orthographic view-projection covering the sphere, looking along `lightDirection`
// (the way the light travels), with its centre snapped to whole texels of a `mapSize` map and
// `backReach` more depth towards the light for casters outside the sphere.
Mat4 ShadowViewProjection(const ShadowSphere& sphere, const Vec3& lightDirection, int mapSize, float backReach);

}  // namespace plat
