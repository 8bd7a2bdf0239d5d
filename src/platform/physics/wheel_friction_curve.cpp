#include "platform/physics/wheel_friction_curve.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Cubic Hermite on [0, 1] from p0 to p1 with end tangents m0, m1 (already scaled by the width).
float Hermite(float t, float p0, float m0, float p1, float m1) {
  float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}
}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::abs(slip);
  float es = std::max(extremumSlip, 1e-6f);
  float as = std::max(asymptoteSlip, es);
  float value;
  if (s <= es) {
    // Starting tangent 2 * chord keeps the piece a rising, concave arc.
    value = Hermite(s / es, 0.0f, 2.0f * extremumValue, extremumValue, 0.0f);
  } else if (s < as) {
    value = Hermite((s - es) / (as - es), extremumValue, 0.0f, asymptoteValue, 0.0f);
  } else {
    value = asymptoteValue;
  }
  return value * stiffness;
}

float WheelFrictionCurve::EvaluateRising(float slip, float& slope) const {
  // The rising Hermite piece from (0, 0) with tangent 2 * extremum to (es, extremum), flat there.
  float es = std::max(extremumSlip, 1e-6f);
  float t = std::clamp(slip / es, 0.0f, 1.0f);
  float e = extremumValue;
  float value = 2 * e * (t * t * t - 2 * t * t + t) + e * (-2 * t * t * t + 3 * t * t);
  float dvdt = 2 * e * (3 * t * t - 4 * t + 1) + e * (-6 * t * t + 6 * t);
  slope = dvdt / es * stiffness;
  return value * stiffness;
}

float WheelFrictionCurve::InitialSlope() const {
  return 2.0f * extremumValue * stiffness / std::max(extremumSlip, 1e-6f);
}

void FieldCodec<WheelFrictionCurve>::Load(WheelFrictionCurve& c, const Json& j, FieldContext&) {
  if (!j.is_object()) return;
  auto read = [&](const char* key, float& v) {
    if (j.contains(key) && j[key].is_number()) v = j[key].get<float>();
  };
  read("extremumSlip", c.extremumSlip);
  read("extremumValue", c.extremumValue);
  read("asymptoteSlip", c.asymptoteSlip);
  read("asymptoteValue", c.asymptoteValue);
  read("stiffness", c.stiffness);
}

Json FieldCodec<WheelFrictionCurve>::Save(const WheelFrictionCurve& c, FieldContext&) {
  return Json{{"extremumSlip", c.extremumSlip},
              {"extremumValue", c.extremumValue},
              {"asymptoteSlip", c.asymptoteSlip},
              {"asymptoteValue", c.asymptoteValue},
              {"stiffness", c.stiffness}};
}

}  // namespace plat
