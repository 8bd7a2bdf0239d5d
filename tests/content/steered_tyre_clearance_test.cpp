// A front tyre turned as far as it is drawn must stay under its arch: its corners swing out by the
// tyre's radius times the sine of the angle, and an arch sized for the tyre standing straight
// lets them cut through its sides or, on a low body, through the bonnet's shoulder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

constexpr int kCars = 22;
constexpr float kGravity = 9.81f;
constexpr float kSpringPlay = 0.03f;  // room above the turned tyre for the springs

const Json* Child(const Json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (const Json& c : node["children"])
    if (const Json* found = Child(c, name)) return found;
  return nullptr;
}

const Json* Component(const Json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (const Json& c : node["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

struct Wheel {
  float x = 0, centreY = 0, z = 0, radius = 0, width = 0, steer = 0;
};

// The most the drawn tyre turns: the car's full steer, or the wheel's limit on its drawing.
float DrawnSteer(const Json& controller, const Json& wheel) {
  const float full = controller["Steer"]["MaxSteerAngle"].get<float>() * wheel["SteerPercent"].get<float>();
  const float limit = wheel.value("MaxDrawnSteerAngle", 0.0f);
  return limit > 0 ? std::min(full, limit) : full;
}

// Where the wheel stands with the car at rest: its mount, less the spring's travel down to the
// wheel, plus what the car's weight on it presses the spring in.
Wheel FrontWheel(const Json& car, const std::string& name) {
  const Json* wheels = Child(car, "Wheels");
  const Json* node = wheels ? Child(*wheels, name) : nullptr;
  const Json* tyreNode = node ? Child(*node, "Tyre") : nullptr;
  const Json* collider = node ? Component(*node, "WheelCollider") : nullptr;
  const Json* wheel = node ? Component(*node, "Wheel") : nullptr;
  const Json* tyre = tyreNode ? Component(*tyreNode, "MeshFilter") : nullptr;
  const Json* body = Component(car, "Rigidbody");
  const Json* controller = Component(car, "CarController");
  if (!controller) controller = Component(car, "TruckController");
  if (!collider || !wheel || !tyre || !body || !controller) {
    ADD_FAILURE() << "no wheel " << name << " with its collider, tyre and car";
    return {};
  }
  const float pressed = (*body)["mass"].get<float>() * kGravity / float((*controller)["Wheels"].size()) /
                        (*collider)["spring"].get<float>();
  const Json& at = (*node)["position"];
  return {at[0], at[1].get<float>() - (*collider)["suspensionDistance"].get<float>() + pressed, at[2],
          (*collider)["radius"], (*tyre)["mesh"]["height"],
          DrawnSteer(*controller, *wheel)};
}

TEST(SteeredTyres, StayUnderTheirArchesTurnedAllTheWay) {
  for (int c = 0; c < kCars; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "Car_%02d", c);
    std::ifstream in(std::string(PLIMTOR_CONTENT_DIR) + "/cars/" + name + ".json");
    ASSERT_TRUE(in) << name;
    const Json car = Json::parse(in);
    for (const char* side : {"L", "R"}) {
      const Wheel w = FrontWheel(car, std::string("Front") + side);
      ASSERT_GT(w.steer, 0) << name << " front wheels steer";
      const Json* arch = Child(*Child(car, "Body"), std::string("Arch0") + side);
      if (!arch) {
        ADD_FAILURE() << name << " has no arch over its front wheel " << side;
        continue;
      }
      const Json& shape = (*Component(*arch, "MeshFilter"))["mesh"];
      const Json& at = (*arch)["position"];
      const float inner = shape["inner"], halfWidth = shape["height"].get<float>() / 2;
      const float ax = at[0], ay = at[1], az = at[2];
      EXPECT_NEAR(ay, w.centreY, 0.01f) << name << ": the arch is centred on the wheel at rest";
      // The tyre's two rims, turned both ways: every point above the axle lies inside the arch.
      float worstRound = 0, worstAlong = 0;
      for (float steer : {w.steer, -w.steer}) {
        const float s = std::sin(steer * 3.14159265f / 180), k = std::cos(steer * 3.14159265f / 180);
        for (float face : {-w.width / 2, w.width / 2})
          for (int i = 0; i <= 90; ++i) {
            const float a = 3.14159265f * float(i) / 90;  // over the top, back to front
            const float y = w.radius * std::sin(a), z = w.radius * std::cos(a);
            const float px = w.x + face * k + z * s, pz = w.z - face * s + z * k;
            const float round = std::hypot(y + w.centreY - ay, pz - az);
            worstRound = std::max(worstRound, round - (inner - kSpringPlay));
            worstAlong = std::max(worstAlong, std::abs(px - ax) - halfWidth);
          }
      }
      EXPECT_LE(worstRound, 0) << name << " " << side << ": the turned tyre reaches into the arch by " << worstRound;
      EXPECT_LE(worstAlong, 0) << name << " " << side << ": the turned tyre sticks out of the arch's side by "
                               << worstAlong;
    }
  }
}

}  // namespace
