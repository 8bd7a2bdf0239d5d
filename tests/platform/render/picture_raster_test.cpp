// The CPU pictures scan each row of a triangle only from where it starts to where it ends: a
// convex solid seen from any side must still come out as one filled shape, without the pinholes
// or missing runs a wrong start or end leaves between its many small triangles.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_raster.h"

using namespace plat;

namespace {

// Covered pixels of each row and column must be one run: a convex outline has no gaps.
int Gaps(const Image& img) {
  int gaps = 0;
  const auto covered = [&](int x, int y) { return img.At(x, y)[3] > 0; };
  for (int y = 0; y < img.height; ++y) {
    int runs = 0;
    for (int x = 0; x < img.width; ++x) runs += covered(x, y) && (x == 0 || !covered(x - 1, y));
    gaps += runs > 1 ? runs - 1 : 0;
  }
  for (int x = 0; x < img.width; ++x) {
    int runs = 0;
    for (int y = 0; y < img.height; ++y) runs += covered(x, y) && (y == 0 || !covered(x, y - 1));
    gaps += runs > 1 ? runs - 1 : 0;
  }
  return gaps;
}

}  // namespace

TEST(PictureRaster, ConvexSolidsComeOutWhole) {
  struct Case {
    const char* name;
    MeshPtr mesh;
    Vec3 euler{0};
  };
  const Case cases[] = {
      {"sphere", meshgen::Sphere(0.5f, 48, 32)},
      {"dense rounded box", meshgen::RoundedBox({1.7f, 0.6f, 4.2f}, 10, 0.16f, 2)},
      {"long thin slanted cylinder", meshgen::Cylinder(0.05f, 3.0f, 40), {0, 0, 60}},
  };
  Engine engine;
  for (const Case& c : cases) {
    for (float yaw : {0.0f, 35.0f, 90.0f, 151.0f}) {
      SCOPED_TRACE(std::string(c.name) + " at yaw " + std::to_string(yaw));
      GameObject* o = engine.scene().CreateObject(c.name);
      o->transform().SetEulerAngles(c.euler);
      o->AddComponent<MeshFilter>()->SetSharedMesh(c.mesh);
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Grey", Color(0.6f, 0.6f, 0.6f, 1)));
      PictureView view;
      view.width = 320;
      view.height = 200;
      view.yawDegrees = yaw;
      std::shared_ptr<Image> picture = RasterizePicture(*o, view);
      ASSERT_TRUE(picture);
      int coveredPixels = 0;
      for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) coveredPixels += picture->At(x, y)[3] > 0;
      EXPECT_GT(coveredPixels, 1000);
      EXPECT_EQ(Gaps(*picture), 0);
      engine.scene().DestroyImmediate(o);
    }
  }
}
