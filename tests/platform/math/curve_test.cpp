/*
 * Builds curves from keys, by constructor or from JSON, and checks the values read between, at and
 * beyond those keys. Each expected value follows from the tangents in use, given explicitly or
 * derived by mode, so a failure points at the tangent rule or the Hermite formula.
 */
#include "platform/math/curve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace plat::math {
namespace {

TEST(Curve, PassesThroughKeysAndHoldsOutside) {
  Curve c({{0, 0}, {1, 2}, {3, 1}});
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(c.Evaluate(3), 1);
  // Outside the keys the nearest end value holds, with no extrapolation. No keys give 0, and a
  // single key gives its value everywhere.
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(10), 1);
  EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(Curve({{0.5f, 7}}).Evaluate(3), 7.0f);
}

TEST(Curve, HermiteWithExplicitTangents) {
  // Slope 1 at both ends of [0, 1] from 0 to 1 is the straight line.
  Curve line(std::vector<Keyframe>{{0, 0, 1, 1}, {1, 1, 1, 1}});
  EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6f);
  // Flat tangents give smoothstep in between.
  Curve flat({{0, 0}, {2, 4}}, TangentMode::Flat);
  EXPECT_NEAR(flat.Evaluate(1), 2.0f, 1e-6f);
  // Smoothstep at 0.5 / 2 = 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, times the rise of 4.
  EXPECT_NEAR(flat.Evaluate(0.5f), 4.0f * 0.15625f, 1e-5f);
}

TEST(Curve, AutoTangentsAreSmoothAtInteriorKeys) {
  Curve c({{0, 0}, {1, 1}, {2, 0}});
  // The middle key is a peak: slope 0 there, so the curve never rises above it.
  for (int i = 0; i <= 200; ++i) EXPECT_LE(c.Evaluate(i * 0.01f), 1.0f + 1e-6f);
  Curve ramp({{0, 0}, {1, 1}, {2, 2}});
  // The slope between the neighbours, (2 - 0) / (2 - 0) = 1.
  EXPECT_NEAR(ramp.keys()[1].inTangent, 1.0f, 1e-6f);
}

TEST(Curve, LinearTangentsFollowStraightSegments) {
  // The middle key needs two slopes, 2 coming in and 0 going out, so that neither segment bends.
  Curve c({{0, 0}, {1, 2}, {2, 2}}, TangentMode::Linear);
  EXPECT_NEAR(c.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(1.5f), 2.0f, 1e-6f);
}

TEST(Curve, UnsortedKeysAreSorted) {
  Curve c({{2, 4}, {0, 0}, {1, 1}}, TangentMode::Linear);
  // Halfway between (1, 1) and (2, 4), which are neighbours only after sorting.
  EXPECT_NEAR(c.Evaluate(1.5f), 2.5f, 1e-6f);
}

TEST(Curve, LoadsPairsAndObjectsFromJson) {
  auto pairs = Curve::FromJson(nlohmann::json::parse("[[0, 0], [1, 3]]"));
  ASSERT_TRUE(pairs);
  EXPECT_FLOAT_EQ(pairs->Evaluate(1), 3);
  auto objects = Curve::FromJson(
      nlohmann::json::parse(R"([{"t": 0, "v": 0, "in": 1, "out": 1}, {"t": 1, "v": 1, "out": 1}])"));
  ASSERT_TRUE(objects);
  EXPECT_NEAR(objects->Evaluate(0.25f), 0.25f, 1e-6f);
  // The second key has no "in"; it reads back as 1, which keeps the line straight.
  EXPECT_FLOAT_EQ(objects->keys()[1].inTangent, 1);
}

// Each text is valid JSON, so parsing succeeds and the refusal comes from FromJson: no array, a
// short pair, text as a value, no time, a bare number, three numbers.
TEST(Curve, RejectsMalformedJson) {
  for (const char* text : {R"({"t": 0})", R"([[0]])", R"([[0, "a"]])", R"([{"v": 1}])",
                           R"([3])", R"([[0, 1, 2]])"}) {
    EXPECT_FALSE(Curve::FromJson(nlohmann::json::parse(text))) << text;
  }
}

}  // namespace
}  // namespace plat::math
