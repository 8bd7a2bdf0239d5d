#include "economy/car_pictures.h"

#include <map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/picture_raster.h"
#include "platform/resources/resources.h"

namespace car_pictures {
namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 200;
const plat::Color kSilhouetteColor{0.09f, 0.11f, 0.16f, 1.0f};

// A rounded card in the silhouette colour: what a car without a usable template shows.
std::shared_ptr<plat::Image> PlainCard() {
  auto image = std::make_shared<plat::Image>(kWidth, kHeight);
  for (int y = kHeight / 3; y < kHeight * 5 / 6; ++y) {
    for (int x = kWidth / 8; x < kWidth * 7 / 8; ++x) {
      uint8_t* p = image->At(x, y);
      p[0] = 60, p[1] = 66, p[2] = 80, p[3] = 255;
    }
  }
  image->MarkChanged();
  return image;
}

plat::PictureView View() {
  plat::PictureView view;
  view.width = kWidth;
  view.height = kHeight;
  return view;
}

// Cars whose triangles were collected (Prepare) and are not pictured yet.
std::map<std::string, std::vector<plat::PictureTriangle>>& Prepared() {
  static std::map<std::string, std::vector<plat::PictureTriangle>> prepared;
  return prepared;
}

// The car template instantiated under a switched-off holder (none of its components wakes up),
// its triangles collected, and removed again at once. False when there is no template.
bool Collect(const std::string& carName, std::vector<plat::PictureTriangle>& triangles) {
  plat::Scene* scene = plat::Scene::Current();
  plat::TemplatePtr t = plat::Resources::Load(kCarFolder + carName);
  if (!scene || !t) return false;
  plat::GameObject* holder = scene->CreateObject("CarPictureHolder");
  holder->SetActive(false);
  if (plat::GameObject* car = plat::Resources::Instantiate(*t, holder))
    triangles = plat::CollectPictureTriangles(*car, View());
  scene->DestroyImmediate(holder);
  return true;
}

std::shared_ptr<plat::Image> Draw(const std::string& carName) {
  std::vector<plat::PictureTriangle> triangles;
  auto prepared = Prepared().find(carName);
  if (prepared != Prepared().end()) {
    triangles = std::move(prepared->second);
    Prepared().erase(prepared);
  } else if (!Collect(carName, triangles)) {
    plat::Log::Warning("CarPictures", "No car template " + std::string(kCarFolder) + carName + "; its picture is a plain card");
    return PlainCard();
  }
  std::shared_ptr<plat::Image> picture = plat::RasterizeTriangles(triangles, View());
  if (!picture) {
    plat::Log::Warning("CarPictures", "Car " + carName + " draws nothing; its picture is a plain card");
    return PlainCard();
  }
  return picture;
}

void Make(const std::string& carName) {
  std::shared_ptr<plat::Image> picture = Draw(carName);
  plat::SpriteLibrary::Add(plat::SpriteLibrary::FromImage(SilhouetteSpriteName(carName), plat::SilhouetteOf(*picture, kSilhouetteColor)));
  plat::SpriteLibrary::Add(plat::SpriteLibrary::FromImage(PictureSpriteName(carName), std::move(picture)));
}
}  // namespace

std::string PictureSpriteName(const std::string& carName) { return "CarPicture/" + carName; }
std::string SilhouetteSpriteName(const std::string& carName) { return "CarSilhouette/" + carName; }

void Prepare(const std::string& carName) {
  if (HasPicture(carName) || Prepared().count(carName)) return;
  std::vector<plat::PictureTriangle> triangles;
  // Without a template there is nothing to keep: Picture() then says so and makes the card.
  if (Collect(carName, triangles)) Prepared()[carName] = std::move(triangles);
}

bool HasPicture(const std::string& carName) { return plat::SpriteLibrary::Find(PictureSpriteName(carName)) != nullptr; }

plat::SpriteRef Picture(const std::string& carName) {
  if (plat::SpriteRef s = plat::SpriteLibrary::Find(PictureSpriteName(carName))) return s;
  Make(carName);
  return plat::SpriteLibrary::Find(PictureSpriteName(carName));
}

plat::SpriteRef Silhouette(const std::string& carName) {
  if (plat::SpriteRef s = plat::SpriteLibrary::Find(SilhouetteSpriteName(carName))) return s;
  Make(carName);
  return plat::SpriteLibrary::Find(SilhouetteSpriteName(carName));
}

}  // namespace car_pictures
