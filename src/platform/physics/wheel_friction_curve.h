#pragma once
// Tyre friction as a function of slip: from (0, 0) up to (extremumSlip, extremumValue) with zero
// slope there, then to (asymptoteSlip, asymptoteValue) with zero slope there, flat beyond. Each
// piece is a cubic Hermite segment; both values are multiplied by the stiffness. The first piece
// leaves the origin with twice the chord's slope, so small slips grip at once.
#include "platform/core/fields.h"

namespace plat {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  // Force factor for this slip; symmetric in the sign of the slip (the result is non-negative).
  float Evaluate(float slip) const;
  // Evaluate on the rising piece (0 <= slip <= extremum slip) with its slope there.
  float EvaluateRising(float slip, float& slope) const;
  // Slope of Evaluate at the origin (force factor per unit slip), for stability limits.
  float InitialSlope() const;
  bool operator==(const WheelFrictionCurve&) const = default;
};

// The usual sideways curve.
inline WheelFrictionCurve DefaultSidewaysFriction() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

template <>
struct FieldCodec<WheelFrictionCurve> : PlainCopy<WheelFrictionCurve> {
  static void Load(WheelFrictionCurve& c, const Json& j, FieldContext&);
  static Json Save(const WheelFrictionCurve& c, FieldContext&);
};

}  // namespace plat
