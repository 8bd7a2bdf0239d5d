#pragma once
// Pictures of the cars for the interface (the collection's silhouettes, the wheel of fortune),
// made from the car templates themselves, so a new car brings its own picture. Each car is
// pictured once, on first use, and kept in the sprite library as "CarPicture/<car>" and
// "CarSilhouette/<car>" (the same picture in one dark colour).
#include <string>

#include "platform/ui/sprite.h"

namespace car_pictures {

// The template folder the cars are loaded from ("cars/" + name).
inline constexpr const char* kCarFolder = "cars/";

// A car without a template (or one that draws nothing) gets a plain card with a log line.
plat::SpriteRef Picture(const std::string& carName);
// The first half of making a car's picture (its template built and its triangles collected),
// so that the other half (drawing them) can go into the next frame: each is a few
// milliseconds. Picture() finishes it, or does all of it when nothing was prepared.
void Prepare(const std::string& carName);
plat::SpriteRef Silhouette(const std::string& carName);
// The picture was made already (Picture only looks it up).
bool HasPicture(const std::string& carName);
std::string PictureSpriteName(const std::string& carName);
std::string SilhouetteSpriteName(const std::string& carName);

}  // namespace car_pictures
