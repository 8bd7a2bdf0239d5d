// Car pictures made from the car templates: every shipped car gets its own picture and a
// silhouette of the same shape; a car without a template gets a plain card, not a crash.
#include "economy/car_pictures.h"

#include <cstdlib>

#include "economy_fixture.h"
#include "platform/render/screenshot.h"

namespace {
int Covered(const plat::Image& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += image.At(x, y)[3] > 0;
  return n;
}
}  // namespace

TEST_F(EconomyTest, EveryShippedCarHasItsOwnPictureAndAMatchingSilhouette) {
  plat::SpriteLibrary::Clear();
  std::vector<int> coverage;
  for (const char* car : {"Car_00", "Car_05", "Car_14"}) {
    plat::SpriteRef picture = car_pictures::Picture(car);
    plat::SpriteRef silhouette = car_pictures::Silhouette(car);
    ASSERT_TRUE(picture && silhouette) << car;
    const plat::Image& p = *picture->image;
    const plat::Image& s = *silhouette->image;
    const int covered = Covered(p);
    EXPECT_GT(covered, p.width * p.height / 8) << car << " fills a good part of its card";
    EXPECT_EQ(Covered(s), covered) << car << ": the silhouette has the picture's shape";
    coverage.push_back(covered);
    if (const char* dir = std::getenv("PLIMTOR_PICTURE_DIR")) plat::WritePng(std::string(dir) + "/" + car + ".png", p);
  }
  EXPECT_NE(coverage[0], coverage[1]) << "different cars, different pictures";
  EXPECT_EQ(car_pictures::Picture("Car_00"), car_pictures::Picture("Car_00")) << "made once, then cached";
  EXPECT_EQ(engine.scene().Find("CarPictureHolder"), nullptr) << "nothing of the pictured car stays in the scene";
}

TEST_F(EconomyTest, ACarWithoutATemplateGetsAPlainCardAndALogLine) {
  plat::SpriteRef picture = car_pictures::Picture("Car_99");
  ASSERT_TRUE(picture);
  EXPECT_GT(Covered(*picture->image), 0);
  bool logged = false;
  for (const auto& e : plat::Log::Entries()) logged |= e.message.find("cars/Car_99") != std::string::npos;
  EXPECT_TRUE(logged);
}

// The level draws a picture over two frames: Prepare (the template built, its triangles kept, the
// car gone again), then Picture. The result must be the picture made in one go.
TEST_F(EconomyTest, APicturePreparedAFrameAheadIsTheSamePicture) {
  plat::SpriteLibrary::Clear();
  const std::vector<std::uint8_t> whole = car_pictures::Picture("Car_05")->image->pixels;
  plat::SpriteLibrary::Clear();
  car_pictures::Prepare("Car_05");
  EXPECT_FALSE(car_pictures::HasPicture("Car_05")) << "preparing draws nothing yet";
  EXPECT_EQ(engine.scene().Find("CarPictureHolder"), nullptr) << "nothing of the prepared car stays in the scene";
  plat::SpriteRef picture = car_pictures::Picture("Car_05");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->image->pixels, whole);
  // Without a template there is nothing to prepare: the card and the log line come with Picture.
  plat::Log::ClearEntries();
  car_pictures::Prepare("Car_99");
  EXPECT_GT(Covered(*car_pictures::Picture("Car_99")->image), 0);
  bool logged = false;
  for (const auto& e : plat::Log::Entries()) logged |= e.message.find("cars/Car_99") != std::string::npos;
  EXPECT_TRUE(logged);
}
