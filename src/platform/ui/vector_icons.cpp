/*
 * Rasterises icons described in JSON and registers them as sprites. LoadVectorIcons parses the
 * file and hands each entry to DrawVectorIcon, which turns the entry's shapes into Shape values
 * with ReadShape, then asks Inside about every shape at 16 points of every pixel. The readers
 * report malformed input by throwing; DrawVectorIcon catches that, so a bad shape costs its whole
 * icon but not the others.
 */
#include "platform/ui/vector_icons.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/math/types.h"
#include "platform/ui/sprite.h"

namespace plat {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSamples = 4;  // per axis: 16 coverage samples per pixel smooth the edges

// Fields are shared between kinds: r is a circle's radius, a ring's middle radius or a rectangle's
// corner radius, and a is a rectangle's centre, not its corner. The angle is in radians, while
// from and to stay in degrees.
struct Shape {
  enum Kind { Circle, Ring, Rect, Polygon, Line } kind;
  Vec2 a{0}, b{0};  // centre / corner / line ends
  Vec2 size{0};
  float r = 0, width = 0, angle = 0, from = 0, to = 360;
  bool arc = false;
  std::vector<Vec2> points;
  Color color = Color::White();
  bool cut = false;
};

Vec2 ReadPoint(const nlohmann::json& j) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) throw std::runtime_error("bad point");
  return {j[0].get<float>(), j[1].get<float>()};
}

Shape ReadShape(const nlohmann::json& j) {
  Shape s{};
  s.r = j.value("r", 0.0f);
  s.width = j.value("width", 0.0f);
  s.angle = j.value("angle", 0.0f) * kPi / 180;
  s.cut = j.value("cut", false);
  if (auto it = j.find("color"); it != j.end()) {
    FieldContext c;
    FieldCodec<Color>::Load(s.color, *it, c);
  }
  if (j.contains("circle")) {
    s.kind = Shape::Circle;
    s.a = ReadPoint(j["circle"]);
  } else if (j.contains("ring")) {
    s.kind = Shape::Ring;
    s.a = ReadPoint(j["ring"]);
    s.arc = j.contains("from") || j.contains("to");
    s.from = j.value("from", 0.0f);
    s.to = j.value("to", 360.0f);
  } else if (j.contains("rect")) {
    const auto& r = j["rect"];
    if (!r.is_array() || r.size() != 4) throw std::runtime_error("rect takes [x, y, w, h]");
    s.kind = Shape::Rect;
    s.size = {r[2].get<float>(), r[3].get<float>()};
    s.a = Vec2(r[0].get<float>(), r[1].get<float>()) + s.size * 0.5f;  // centre
    // Replaces the value read from "r" above, which has no effect on a rectangle.
    s.r = j.value("radius", 0.0f);
  } else if (j.contains("polygon")) {
    s.kind = Shape::Polygon;
    for (const auto& p : j["polygon"]) s.points.push_back(ReadPoint(p));
    if (s.points.size() < 3) throw std::runtime_error("a polygon needs three points");
  } else if (j.contains("line")) {
    const auto& l = j["line"];
    if (!l.is_array() || l.size() != 2) throw std::runtime_error("line takes two points");
    s.kind = Shape::Line;
    s.a = ReadPoint(l[0]);
    s.b = ReadPoint(l[1]);
  } else {
    throw std::runtime_error("unknown shape " + j.dump());
  }
  return s;
}

// Even-odd test: counts the edges crossed by a ray going right from p. Horizontal edges fail the
// first comparison, so the division never meets zero. For the square (0, 0) to (10, 10) and p =
// (5, 5), the edge at x = 0 fails 5 < 0 and the edge at x = 10 passes, giving one flip: inside.
bool InPolygon(const std::vector<Vec2>& poly, Vec2 p) {
  bool inside = false;
  for (size_t i = 0, k = poly.size() - 1; i < poly.size(); k = i++) {
    const Vec2 a = poly[i], b = poly[k];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool Inside(const Shape& s, Vec2 p) {
  switch (s.kind) {
    case Shape::Circle: return glm::length(p - s.a) <= s.r;
    case Shape::Ring: {
      const Vec2 d = p - s.a;
      const float len = glm::length(d);
      if (std::abs(len - s.r) > s.width * 0.5f) return false;
      if (!s.arc) return true;
      float deg = std::atan2(d.y, d.x) * 180 / kPi;
      if (deg < 0) deg += 360;
      // Both ends are brought into the same range as deg, and an arc whose from is above its to
      // runs through 0. From 300 to 60, a point at 330 passes the first test, one at 30 the
      // second, and one at 180 neither.
      float from = std::fmod(s.from, 360.0f), to = std::fmod(s.to, 360.0f);
      if (from < 0) from += 360;
      if (to < 0) to += 360;
      return from <= to ? (deg >= from && deg <= to) : (deg >= from || deg <= to);
    }
    case Shape::Rect: {
      // Into the rectangle's own frame, then the rounded-box distance.
      const Vec2 d = p - s.a;
      const float c = std::cos(-s.angle), n = std::sin(-s.angle);
      const Vec2 q(std::abs(d.x * c - d.y * n), std::abs(d.x * n + d.y * c));
      // Capped at half the shorter side, so a 40 by 20 rectangle asked for radius 30 gets 10.
      const float r = std::min(s.r, 0.5f * std::min(s.size.x, s.size.y));
      // Measured from the centre of the corner arc. With size 40 by 20 and r = 4 that centre is
      // (16, 6): q = (19, 9) gives 4.24 and falls outside the rounding, while q = (19, 5) gives 3
      // and is inside.
      const Vec2 e = q - (s.size * 0.5f - Vec2(r));
      return glm::length(glm::max(e, Vec2(0))) + std::min(std::max(e.x, e.y), 0.0f) <= r;
    }
    case Shape::Polygon: return InPolygon(s.points, p);
    case Shape::Line: {
      const Vec2 ab = s.b - s.a;
      // Clamping to the segment is what rounds the ends. The lower bound keeps a line whose two
      // ends coincide from dividing by zero; it draws as a dot.
      const float t = std::clamp(glm::dot(p - s.a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
      return glm::length(p - (s.a + ab * t)) <= s.width * 0.5f;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<Image> DrawVectorIcon(const std::string& name, const nlohmann::json& icon) {
  try {
    const int size = std::clamp(icon.value("size", 128), 4, 1024);
    std::vector<Shape> shapes;
    for (const auto& j : icon.at("shapes")) shapes.push_back(ReadShape(j));
    auto image = std::make_shared<Image>(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Average the painted samples, colours weighted by their coverage.
        glm::vec4 sum(0);
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const Vec2 p(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
            glm::vec4 c(0);  // premultiplied colour of this sample, painted over in order
            for (const Shape& sh : shapes) {
              if (!Inside(sh, p)) continue;
              if (sh.cut) {
                // Clears what earlier shapes painted here; later shapes may still paint over the
                // hole.
                c = glm::vec4(0);
                continue;
              }
              const float a = sh.color.a;
              c = glm::vec4(sh.color.r * a, sh.color.g * a, sh.color.b * a, a) + c * (1 - a);
            }
            sum += c;
          }
        sum /= float(kSamples * kSamples);
        std::uint8_t* px = image->At(x, y);
        // Dividing by alpha undoes the premultiplication, or soft edges would darken: with 8 of 16
        // samples opaque white, sum is 0.5 throughout and the pixel becomes 255, 255, 255 with
        // alpha 128.
        const float a = sum.w;
        for (int k = 0; k < 3; ++k) px[k] = std::uint8_t(std::clamp(a > 0 ? sum[k] / a : 0.0f, 0.0f, 1.0f) * 255 + 0.5f);
        px[3] = std::uint8_t(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
      }
    image->MarkChanged();
    return image;
  } catch (const std::exception& e) {
    Log::Warning("icon \"" + name + "\": " + e.what() + "; it is left out");
    return nullptr;
  }
}

int LoadVectorIcons(const std::string& path, bool draw) {
  std::ifstream in(path);
  if (!in) {
    Log::Warning("icons: " + path + " could not be opened; the interface draws plain rectangles");
    return 0;
  }
  nlohmann::json file;
  try {
    file = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    Log::Error("icons: " + path + " is not valid JSON (" + e.what() + "); the interface draws plain rectangles");
    return 0;
  }
  int count = 0;
  if (!file.contains("icons") || !file["icons"].is_object()) {
    Log::Error("icons: " + path + " has no \"icons\" object");
    return 0;
  }
  for (auto it = file["icons"].begin(); it != file["icons"].end(); ++it) {
    std::shared_ptr<Image> image;
    if (draw) {
      image = DrawVectorIcon(it.key(), it.value());
    } else {
      // Same default and limits as in DrawVectorIcon, so the blank image has the size the drawn
      // one would.
      const int size = it.value().is_object() ? std::clamp(it.value().value("size", 128), 4, 1024) : 128;
      image = std::make_shared<Image>(size, size);
    }
    if (!image) continue;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = it.key();
    sprite->image = image;
    if (auto b = it.value().find("border"); b != it.value().end() && b->is_array() && b->size() == 4)
      sprite->border = Vec4((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>());
    SpriteLibrary::Add(sprite);
    ++count;
  }
  return count;
}

}  // namespace plat
