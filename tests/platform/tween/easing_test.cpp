/*
 * Checks the easing curves as plain functions of normalised time: the listed eases run from 0 to
 * 1, chosen points match a table, and overshoot, flashing and custom curves have tests of their
 * own. The optional last argument of Evaluate depends on the ease, being the overshoot for OutBack
 * and the number of flashes for Flash. Easing wraps either a kind or a curve in a callable object.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plat {
namespace {

class EveryEase : public ::testing::TestWithParam<Ease> {};

// The tolerance also demands proper ends from the exponential eases: a bare 2^(10(t-1)) would
// still be about 0.001 at t = 0.
TEST_P(EveryEase, StartsAtZeroAndEndsAtOne) {
  EXPECT_NEAR(Evaluate(GetParam(), 0.0f), 0.0f, 1e-5f) << EaseName(GetParam());
  EXPECT_NEAR(Evaluate(GetParam(), 1.0f), 1.0f, 1e-5f) << EaseName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    All, EveryEase,
    ::testing::Values(Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                      Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                      Ease::InOutCubic, Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
                      Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::InBounce,
                      Ease::OutBounce, Ease::InOutBounce, Ease::Flash, Ease::Curve));

struct MidCase {
  Ease ease;
  float t, expected;
};

class KnownValues : public ::testing::TestWithParam<MidCase> {};

TEST_P(KnownValues, MatchTheCurves) {
  const auto& c = GetParam();
  EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownValues,
    ::testing::Values(MidCase{Ease::Linear, 0.3f, 0.3f}, MidCase{Ease::OutQuad, 0.5f, 0.75f},
                      MidCase{Ease::InQuad, 0.5f, 0.25f}, MidCase{Ease::InOutQuad, 0.25f, 0.125f},
                      MidCase{Ease::InOutQuad, 0.75f, 0.875f},
                      MidCase{Ease::OutCubic, 0.5f, 0.875f},
                      MidCase{Ease::OutSine, 0.5f, 0.70710678f},
                      MidCase{Ease::InSine, 0.5f, 0.29289322f},
                      MidCase{Ease::InOutSine, 0.25f, 0.14644661f},
                      MidCase{Ease::OutExpo, 0.5f, 0.96875f},
                      MidCase{Ease::OutBack, 0.5f, 1.0876975f},
                      MidCase{Ease::InBack, 0.5f, -0.0876975f},
                      MidCase{Ease::OutBounce, 0.5f, 0.765625f},
                      MidCase{Ease::OutBounce, 0.2f, 0.3025f},
                      MidCase{Ease::OutBounce, 0.9f, 0.988125f}));

TEST(Easing, OutBackOvershootsByItsParameter) {
  float peak = 0, peakBigger = 0;
  for (int i = 0; i <= 1000; ++i) {
    peak = std::fmax(peak, Evaluate(Ease::OutBack, i / 1000.0f));
    peakBigger = std::fmax(peakBigger, Evaluate(Ease::OutBack, i / 1000.0f, 3.0f));
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);  // the classic 10 % overshoot of 1.70158
  EXPECT_GT(peakBigger, peak + 0.05f);
}

TEST(Easing, FlashBlinksAndEndsAtTheEnd) {
  // Two flashes: up to the end, back to the start, up to the end again.
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3.0f, 2), 1.0f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3.0f, 2), 0.0f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f, 2), 1.0f, 1e-5f);
  // Three flashes reach the end three times.
  int peaks = 0;
  float prev = 0, prevRise = 1;
  for (int i = 1; i <= 3000; ++i) {
    float v = Evaluate(Ease::Flash, i / 3000.0f, 3);
    float rise = v - prev;
    // A peak is the first step that does not rise after one that did. A flat top counts once,
    // since prevRise is then 0 on the following step.
    if (prevRise > 0 && rise <= 0) ++peaks;
    prev = v;
    prevRise = rise;
  }
  EXPECT_EQ(peaks + 1, 3);  // two peaks inside, the third is the end itself
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f, 3), 1.0f, 1e-5f);
  // The default count blinks too.
  EXPECT_LT(Evaluate(Ease::Flash, 2.0f / 3.0f), 0.01f);
}

TEST(Easing, CurveEasingFollowsTheCurve) {
  // With linear tangents the values lie on straight lines between keys: 0.25 is halfway to 0.9,
  // giving 0.45, and 0.75 is halfway from 0.9 to 1, giving 0.95.
  auto curve = std::make_shared<const math::Curve>(
      math::Curve({{0, 0}, {0.5f, 0.9f}, {1, 1}}, math::TangentMode::Linear));
  Easing easing(curve);
  EXPECT_NEAR(easing(0.25f), 0.45f, 1e-5f);
  EXPECT_NEAR(easing(0.75f), 0.95f, 1e-5f);
  EXPECT_NEAR(easing(1.0f), 1.0f, 1e-6f);
}

TEST(Easing, DefaultIsOutQuad) {
  Easing easing;
  EXPECT_EQ(easing.kind, Ease::OutQuad);
  EXPECT_FLOAT_EQ(easing(0.5f), 0.75f);
}

}  // namespace
}  // namespace plat
