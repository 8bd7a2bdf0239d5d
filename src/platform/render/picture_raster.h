#pragma once
// Pictures of objects drawn on the CPU: every active renderer under a root, framed to fill the
// picture, seen from a three-quarter view and lit by one light, on a transparent background.
// Needs no graphics context, so headless runs and tests get the same pictures as the window;
// meant for small pictures made once (interface cards, silhouettes), not for frames.
#include <memory>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/image.h"

namespace plat {

class GameObject;

struct PictureView {
  int width = 256;
  int height = 160;
  // Where the picture is taken from, around the object: 0 yaw looks at its front.
  float yawDegrees = 35;
  float pitchDegrees = 18;
  Vec3 lightDirection{-0.35f, -1.0f, 0.45f};  // travelling direction of the light
  float margin = 0.06f;                        // of the picture's size, on every side
};

// Null when nothing under the root draws (no meshes). The root may be inactive (a template
// instantiated under a switched-off holder): what would be shown under it is drawn.
std::shared_ptr<Image> RasterizePicture(GameObject& root, const PictureView& view = {});

// The same in two steps, which may run in different frames: the triangles of what is shown
// under the root (in view space, shaded), then the picture of them.
struct PictureTriangle {
  Vec3 a, b, c;  // view space: x right, y up, z away from the viewer
  Color color;
};
std::vector<PictureTriangle> CollectPictureTriangles(GameObject& root, const PictureView& view = {});
std::shared_ptr<Image> RasterizeTriangles(const std::vector<PictureTriangle>& triangles, const PictureView& view = {});
// The same shape in one colour: every pixel keeps its coverage (alpha) and takes `color`.
std::shared_ptr<Image> SilhouetteOf(const Image& picture, const Color& color);

}  // namespace plat
