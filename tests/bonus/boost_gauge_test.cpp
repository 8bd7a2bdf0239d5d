// The rules of the boost gauge and the bonus camera, and when bonus levels come.
#include <gtest/gtest.h>

#include "bonus/boost_gauge.h"
#include "bonus/m_bonus_level.h"

namespace {

// The band runs from 40 to 60 with both edges excluded: 40.01 is good, 40 is not.
TEST(BoostGauge, OnlyTapsStrictlyInsideTheGreenBandAreGood) {
  struct Case {
    float range;
    bool good;
  };
  for (Case c : {Case{50, true}, Case{40.01f, true}, Case{59.99f, true}, Case{40, false}, Case{60, false},
                 Case{0, false}, Case{100, false}}) {
    EXPECT_EQ(IsGoodBoostTap(c.range), c.good) << c.range;
  }
}

// The three points lie on one line, -40 + 0.8 * range, so the middle of the gauge is upright at 0
// degrees.
TEST(BoostGauge, NeedleSwingsFromMinusFortyToFortyDegrees) {
  EXPECT_FLOAT_EQ(NeedleAngle(0), -40);
  EXPECT_FLOAT_EQ(NeedleAngle(50), 0);
  EXPECT_FLOAT_EQ(NeedleAngle(100), 40);
}

TEST(BoostGauge, CameraOpensFromTheRestingFramingToTheFullSpeedOne) {
  const BonusFraming full{163, 28, 5.5f, 5, 3.5f, 8};
  const BonusFraming rest = FramingAtSpeed(0, full);
  EXPECT_FLOAT_EQ(rest.Pitch, 157);
  EXPECT_FLOAT_EQ(rest.Yaw, 0);
  EXPECT_FLOAT_EQ(rest.PaddingLeft, 3.6f);
  EXPECT_FLOAT_EQ(rest.PaddingRight, 3.2f);
  EXPECT_FLOAT_EQ(rest.PaddingUp, 5.3f);
  EXPECT_FLOAT_EQ(rest.PaddingDown, 5.6f);
  // Speed 25 is halfway to the full framing at 50: pitch 157 + (163 - 157) / 2 = 160, yaw 28 / 2 =
  // 14.
  const BonusFraming half = FramingAtSpeed(25, full);
  EXPECT_FLOAT_EQ(half.Pitch, 160);
  EXPECT_FLOAT_EQ(half.Yaw, 14);
  // The full framing is reached at 50 and held beyond it; 120 must not overshoot.
  for (float speed : {50.0f, 120.0f}) {
    const BonusFraming f = FramingAtSpeed(speed, full);
    EXPECT_FLOAT_EQ(f.Pitch, 163) << speed;
    EXPECT_FLOAT_EQ(f.Yaw, 28) << speed;
    EXPECT_FLOAT_EQ(f.PaddingDown, 8) << speed;
  }
}

TEST(BonusLevelChoice, EveryFifthLevelByTheBonusCounterIsABonusLevelInTurn) {
  M_BonusLevel m;
  m.BonusLevelsStrings = {"levels/Bonus_A", "levels/Bonus_B"};
  m.BonusLevelInterval = 5;
  struct Case {
    int counter;
    const char* level;
  };
  // Counter 5 is the first bonus turn and 10 the second; 15 is the third, which wraps round the
  // two templates to Bonus_A. Zero and -5 are multiples of the interval too, but must give no
  // bonus level.
  for (Case c : {Case{1, ""}, Case{4, ""}, Case{5, "levels/Bonus_A"}, Case{6, ""}, Case{10, "levels/Bonus_B"},
                 Case{15, "levels/Bonus_A"}, Case{0, ""}, Case{-5, ""}}) {
    EXPECT_EQ(m.TemplateFor(c.counter), c.level) << c.counter;
  }
  // Counter 5 was due a moment ago, so the empty result comes from the interval alone: zero
  // switches bonus levels off instead of being divided by.
  m.BonusLevelInterval = 0;
  EXPECT_EQ(m.TemplateFor(5), "");
  m.BonusLevelInterval = 5;
  // With the interval restored, 5 is due again, but an empty list leaves nothing to pick and must
  // not be indexed.
  m.BonusLevelsStrings.clear();
  EXPECT_EQ(m.TemplateFor(5), "");
}

}  // namespace
