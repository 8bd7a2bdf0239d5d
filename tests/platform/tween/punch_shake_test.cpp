/*
 * Steps punch and shake tweens frame by frame on a single vector and checks the path they take as
 * well as where they end. The tweens read and write the fixture's value through lambdas, so a test
 * advances the manager and then measures value minus start. Shakes draw on the manager's random
 * source, so each shake test installs a seeded Sequence before creating its tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/tween/tween_manager.h"

namespace plat {
namespace {

// A small fixed sequence generator so shakes repeat exactly.
struct Sequence {
  uint32_t state;
  // Advances a linear congruential generator, relying on unsigned wraparound, and maps the upper
  // 24 bits to the range from 0 up to but not including 1. A float holds 24 bits exactly, so even
  // the largest value does not round up to 1.
  float operator()() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
};

class PunchShakeTest : public ::testing::Test {
 protected:
  TweenManager tweens;
  Vec3 start{1, 2, 3};
  Vec3 value = start;

  Tween MakePunch(const Vec3& punch, float duration, int vibrato, float elasticity) {
    return tweens.Punch([this] { return value; }, [this](Vec3 v) { value = v; }, punch, duration,
                        vibrato, elasticity);
  }
  Tween MakeShake(float duration, const Vec3& strength, int vibrato, float randomness, bool fade) {
    return tweens.Shake([this] { return value; }, [this](Vec3 v) { value = v; }, duration,
                        strength, vibrato, randomness, fade);
  }
};

TEST_F(PunchShakeTest, PunchReachesThePunchAndEndsExactlyAtTheStart) {
  Vec3 punch(0, 0, 2);
  Tween t = MakePunch(punch, 1.0f, 10, 1.0f).SetEase(Ease::Linear);
  float farthest = 0, farthestBack = 0;
  for (int i = 0; i < 120; ++i) {
    tweens.Update(1.0f / 120, 1.0f / 120);
    // Projecting onto the unit punch direction gives a signed distance: positive towards the
    // punch, negative on the swing back.
    float along = glm::dot(value - start, glm::normalize(punch));
    farthest = std::fmax(farthest, along);
    farthestBack = std::fmin(farthestBack, along);
    // Only along the punch's own axis.
    ASSERT_NEAR(value.x, start.x, 1e-6f);
    ASSERT_NEAR(value.y, start.y, 1e-6f);
  }
  tweens.Update(0.01f, 0.01f);  // frame times summed in floats fall a hair short of 1 s
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(value, start);
  EXPECT_NEAR(farthest, 2.0f, 0.2f);
  EXPECT_LT(farthestBack, -1.0f);  // elasticity 1 swings well past the start
}

TEST_F(PunchShakeTest, PunchWithoutElasticityStaysOnThePunchSide) {
  Vec3 punch(0.5f, 1.0f, 0);
  MakePunch(punch, 0.5f, 10, 0.0f);
  Vec3 dir = glm::normalize(punch);
  int returns = 0;
  bool away = false;
  for (int i = 0; i < 60; ++i) {
    tweens.Update(1.0f / 120, 1.0f / 120);
    float along = glm::dot(value - start, dir);
    ASSERT_GE(along, -1e-5f) << "frame " << i;
    // Two thresholds keep a return from being counted twice: the value must first go beyond 0.05
    // and then come below 0.02, so small movement near the start adds nothing.
    if (along > 0.05f) away = true;
    if (away && along < 0.02f) {
      ++returns;
      away = false;
    }
  }
  EXPECT_EQ(value, start);
  EXPECT_GE(returns, 3);  // it does oscillate, touching the start between swings
}

TEST_F(PunchShakeTest, PunchSwingsDecay) {
  MakePunch(Vec3(0, 0, 1), 1.0f, 4, 1.0f).SetEase(Ease::Linear);
  // Six segments of 1/6 s: turning points at 1/6 (punch), 2/6, 3/6, ... with falling size.
  float previous = 2;
  for (int k = 1; k <= 5; ++k) {
    // Stepping by a whole segment samples only the turning points, so size is the height of each
    // swing. The first is about 1, below the initial 2; the loop stops at 5 because the sixth
    // segment ends the tween at the start.
    tweens.Update(1.0f / 6, 1.0f / 6);
    float size = std::fabs(value.z - start.z);
    EXPECT_LT(size, previous) << "turning point " << k;
    previous = size;
  }
}

TEST_F(PunchShakeTest, ShakeStaysWithinStrengthAndEndsAtTheStart) {
  tweens.SetRandomSource(Sequence{7});
  Vec3 strength(0.5f, 1.0f, 2.0f);
  Tween t = MakeShake(0.5f, strength, 20, 90, false);
  bool movedEveryAxis[3] = {false, false, false};
  for (int i = 0; i < 60; ++i) {
    tweens.Update(1.0f / 120, 1.0f / 120);
    Vec3 offset = value - start;
    for (int a = 0; a < 3; ++a) {
      ASSERT_LE(std::fabs(offset[a]), strength[a] + 1e-5f);
      // The bound above would also hold for a value that never moved, so each axis must exceed 5 %
      // of its own strength at least once.
      if (std::fabs(offset[a]) > 0.05f * strength[a]) movedEveryAxis[a] = true;
    }
  }
  tweens.Update(0.01f, 0.01f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(value, start);
  EXPECT_TRUE(movedEveryAxis[0] && movedEveryAxis[1] && movedEveryAxis[2]);
}

TEST_F(PunchShakeTest, ShakeAlongOneAxisMovesOnlyThatAxisAndCrossesTheStart) {
  tweens.SetRandomSource(Sequence{11});
  MakeShake(0.5f, Vec3(0, 0, 8), 100, 90, true).SetEase(Ease::Linear);
  int signChanges = 0;
  float lastSign = 0;
  for (int i = 0; i < 600; ++i) {
    // Frames of about 0.83 ms, because a longer step could jump over two crossings and miss both.
    tweens.Update(0.5f / 600, 0.5f / 600);
    ASSERT_EQ(value.x, start.x);
    ASSERT_EQ(value.y, start.y);
    float offset = value.z - start.z;
    // Offsets within 0.001 of the start have no clear side and are skipped. A lastSign of 0 means
    // no side has been seen yet, so the first swing is not counted as a change.
    if (std::fabs(offset) > 1e-3f) {
      float s = offset > 0 ? 1.0f : -1.0f;
      if (lastSign != 0 && s != lastSign) ++signChanges;
      lastSign = s;
    }
  }
  tweens.Update(0.01f, 0.01f);
  EXPECT_GT(signChanges, 20);  // a shake, not a drift
  EXPECT_EQ(value, start);
}

TEST_F(PunchShakeTest, ShakeFadesOut) {
  tweens.SetRandomSource(Sequence{3});
  MakeShake(1.0f, Vec3(1), 10, 90, true).SetEase(Ease::Linear);
  float early = 0, late = 0;
  for (int i = 0; i < 100; ++i) {
    tweens.Update(0.01f, 0.01f);
    float size = glm::length(value - start);
    // Compares the largest offset of the first 30 frames with that of the last 30. A single sample
    // would not do, since it could catch the value passing close to the start between swings.
    if (i < 30) early = std::fmax(early, size);
    if (i >= 70) late = std::fmax(late, size);
  }
  EXPECT_GT(early, 0.5f);
  EXPECT_LT(late, 0.5f * early);
}

TEST_F(PunchShakeTest, ShakeRepeatsWithTheSameRandomSequence) {
  std::vector<Vec3> first, second;
  for (auto* out : {&first, &second}) {
    // Both rounds use the same manager, so the generator and the value are set back before each;
    // otherwise the second round would continue the sequence and differ.
    tweens.SetRandomSource(Sequence{42});
    value = start;
    MakeShake(0.3f, Vec3(1, 1, 1), 10, 90, true);
    for (int i = 0; i < 36; ++i) {
      tweens.Update(1.0f / 120, 1.0f / 120);
      out->push_back(value);
    }
  }
  EXPECT_EQ(first, second);
}

TEST_F(PunchShakeTest, ShakeStartsFromTheValueAtItsStart) {
  tweens.SetRandomSource(Sequence{5});
  MakeShake(0.2f, Vec3(1), 10, 90, true).SetDelay(0.1f);
  // Changed after the tween was made but during its delay. Returning to 10 shows that the start is
  // read when the shake begins; a start captured at creation would bring back 1, 2, 3.
  value = Vec3(10, 10, 10);
  for (int i = 0; i < 40; ++i) tweens.Update(0.01f, 0.01f);
  EXPECT_EQ(value, Vec3(10, 10, 10));
}

}  // namespace
}  // namespace plat
