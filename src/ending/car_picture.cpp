/*
 * Gives a picture for a car name, from an installed source if it delivers one and otherwise from a
 * card drawn here pixel by pixel. The number at the end of the name picks the body colour, and
 * finished cards stay in a map for the rest of the run.
 */
#include "ending/car_picture.h"

#include <cstdlib>
#include <map>

namespace car_picture {
namespace {
// A static inside the function is built on first use, so a source can be installed even during
// static initialisation. Until then it is an empty function, which tests as false.
Source& InstalledSource() {
  static Source source;
  return source;
}

struct Rgb {
  std::uint8_t r, g, b;
};
// The car body colours of the art direction, one after another by car number.
constexpr Rgb kBodyColours[] = {{0xE6, 0x39, 0x46}, {0xFF, 0xB7, 0x03}, {0x21, 0x9E, 0xBC}, {0x8A, 0xC9, 0x26},
                                {0xFF, 0x7F, 0x11}, {0x9B, 0x5D, 0xE5}, {0xF1, 0x5B, 0xB5}, {0x06, 0xD6, 0xA0},
                                {0x2B, 0x2D, 0x42}, {0xF1, 0xFA, 0xEE}};

// For "Car_03" the last non-digit is at index 3, so "03" is read as 3. A name of digits alone also
// works, as npos + 1 is 0; a name without final digits gives 0.
int CarNumber(const std::string& name) {
  size_t digits = name.find_last_not_of("0123456789");
  return digits + 1 < name.size() ? std::atoi(name.c_str() + digits + 1) : 0;
}

// The right and lower edges are exclusive, and the area is cut to the image, so callers may pass
// coordinates outside it.
void FillRect(plat::Image& img, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      std::uint8_t* p = img.At(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  }
}

void FillDisc(plat::Image& img, int cx, int cy, int radius, Rgb c) {
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) FillRect(img, x, y, x + 1, y + 1, c);
}
}  // namespace

void SetSource(Source source) { InstalledSource() = std::move(source); }

std::shared_ptr<plat::Image> Of(const std::string& carName) {
  if (const Source& source = InstalledSource()) {
    if (std::shared_ptr<plat::Image> picture = source(carName)) return picture;
  }
  return PlainCard(carName);
}

std::shared_ptr<plat::Image> PlainCard(const std::string& carName) {
  static std::map<std::string, std::shared_ptr<plat::Image>> made;
  // The reference points into the map, so filling it below stores the card. Later callers share
  // the same image, and a change to it shows for all of them.
  std::shared_ptr<plat::Image>& card = made[carName];
  if (card) return card;
  // A side view: body, cabin with its window, two wheels, on a light card.
  card = std::make_shared<plat::Image>(128, 96);
  card->Fill(0, 0, 0, 0);
  // The number wraps around the ten colours: car 3 takes index 3, car 12 takes index 2.
  const Rgb body = kBodyColours[CarNumber(carName) % std::size(kBodyColours)];
  const Rgb dark{0x2B, 0x2D, 0x42}, glass{0xBD, 0xE6, 0xFF}, rim{0xD8, 0xD8, 0xD8};
  // Later shapes cover earlier ones, so the order matters: the glass goes over the cabin, then a
  // strip of body colour splits it into two windows, and the wheels overlap the body.
  FillRect(*card, 12, 46, 116, 70, body);
  FillRect(*card, 34, 26, 92, 48, body);
  FillRect(*card, 40, 31, 86, 46, glass);
  FillRect(*card, 61, 31, 65, 46, body);
  for (int cx : {34, 94}) {
    FillDisc(*card, cx, 72, 13, dark);
    FillDisc(*card, cx, 72, 6, rim);
  }
  card->MarkChanged();
  return card;
}

}  // namespace car_picture
