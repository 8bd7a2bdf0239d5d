#pragma once
// Pictures of the cars for the wheel of fortune and the collection screens, by car template
// name ("Car_03"). The collection's picture renderer installs itself as the source; until it does
// (or when it cannot draw a car) a plain card in the car's colour stands in, made once per car.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace car_picture {

using Source = std::function<std::shared_ptr<plat::Image>(const std::string& carName)>;

void SetSource(Source source);
std::shared_ptr<plat::Image> Of(const std::string& carName);
// The stand-in card (also what Of gives without a source).
std::shared_ptr<plat::Image> PlainCard(const std::string& carName);

}  // namespace car_picture
