// The collection shows the cars not yet opened as silhouettes: each of them must be told from
// every other by its outline alone, so no two car templates may picture the same silhouette.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/layers.h"
#include "platform/render/picture_raster.h"
#include "platform/resources/resources.h"

namespace {

constexpr int kCars = 22;

std::shared_ptr<plat::Image> Silhouette(plat::Engine& engine, const std::string& path) {
  plat::TemplatePtr t = plat::Resources::Load(path);
  if (!t) return nullptr;
  plat::GameObject* holder = engine.scene().CreateObject("Holder");
  holder->SetActive(false);
  std::shared_ptr<plat::Image> picture;
  if (plat::GameObject* car = plat::Resources::Instantiate(*t, holder)) picture = plat::RasterizePicture(*car);
  engine.scene().DestroyImmediate(holder);
  return picture ? plat::SilhouetteOf(*picture, plat::Color::White()) : nullptr;
}

// Share of the pixels whose coverage differs clearly between two silhouettes.
float Difference(const plat::Image& a, const plat::Image& b) {
  if (a.width != b.width || a.height != b.height) return 1;
  int differ = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (std::abs(int(a.At(x, y)[3]) - int(b.At(x, y)[3])) > 96) ++differ;
  return float(differ) / float(a.width * a.height);
}

TEST(CarSilhouettes, NoTwoCarsShareAnOutline) {
  plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
  plat::Resources::SetLayerResolver([](std::string_view name) { return plat::Layers::NameToLayer(name); });
  plat::Engine engine;
  std::vector<std::shared_ptr<plat::Image>> outlines;
  for (int c = 0; c < kCars; ++c) {
    char path[32];
    std::snprintf(path, sizeof path, "cars/Car_%02d", c);
    outlines.push_back(Silhouette(engine, path));
    ASSERT_NE(outlines.back(), nullptr) << path;
  }
  for (int a = 0; a < kCars; ++a)
    for (int b = a + 1; b < kCars; ++b) {
      const float d = Difference(*outlines[a], *outlines[b]);
      EXPECT_GT(d, 0.01f) << "Car_" << a << " and Car_" << b << " have the same silhouette";
    }
}

}  // namespace
