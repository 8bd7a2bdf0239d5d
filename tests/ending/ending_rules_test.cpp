// The small rules of the level endings: the bonus grade, the lamp patterns, the stored best
// distance and its repair.
#include <gtest/gtest.h>

#include "ending/best_distance.h"
#include "ending/bonus_grade.h"
#include "ending/lamp_row.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace {

// Each limit belongs to the lower grade: 30.01 is "A+" but 30 is "B", 20 is "C", 10 is "D" and 5
// is "F". At 1 or below, negative speeds included, there is no grade at all.
TEST(BonusGrade, FollowsTheCrashSpeedWithNoPlainA) {
  struct Case {
    float speed;
    const char* grade;  // null: no grade, the labels keep their text
  } cases[] = {{45, "A+"}, {30.01f, "A+"}, {30, "B"}, {20.5f, "B"}, {20, "C"}, {10, "D"},
               {5.5f, "D"}, {5, "F"}, {1.01f, "F"}, {1, nullptr}, {0.5f, nullptr}, {-3, nullptr}};
  for (const Case& c : cases) {
    std::optional<std::string> g = BonusGrade(c.speed);
    if (c.grade) {
      ASSERT_TRUE(g.has_value()) << c.speed;
      EXPECT_EQ(*g, c.grade) << c.speed;
    } else {
      EXPECT_FALSE(g.has_value()) << c.speed;
    }
  }
}

// Two full cycles of eight updates. The literal checks after the loop pin the phase by hand, since
// the loop repeats the rule as a formula.
TEST(LampPatterns, MarkerBlinkLightsOddLampsForFourUpdatesThenEvenOnes) {
  for (int update = 0; update < 16; ++update) {
    const bool oddPhase = update % 8 < 4;
    for (int lamp = 0; lamp < 6; ++lamp) EXPECT_EQ(lamps::LitInBlink(update, lamp), oddPhase == (lamp % 2 == 1));
  }
  EXPECT_TRUE(lamps::LitInBlink(0, 1));
  EXPECT_TRUE(lamps::LitInBlink(3, 5));
  EXPECT_TRUE(lamps::LitInBlink(4, 0));
  EXPECT_FALSE(lamps::LitInBlink(7, 1));
}

// In C++ -13 % 2 is -1, so a test for remainder 1 would take the segment for even. Segment -13 has
// to light lamp 2 and leave lamp 1 dark.
TEST(LampPatterns, WheelLightsOddLampsOnEvenSegmentsIncludingNegativeOnes) {
  EXPECT_TRUE(lamps::LitOnSegment(0, 1));
  EXPECT_FALSE(lamps::LitOnSegment(0, 0));
  EXPECT_TRUE(lamps::LitOnSegment(-12, 3));
  EXPECT_TRUE(lamps::LitOnSegment(-13, 2));
  EXPECT_FALSE(lamps::LitOnSegment(-13, 1));
  EXPECT_TRUE(lamps::LitOnSegment(7, 4));
}

// The store and the log are shared by the process, so the key is deleted after each test and the
// log emptied before it.
class StoredBestDistance : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Open(":memory:");
    plat::Log::ClearEntries();
  }
  void TearDown() override { store.DeleteAll(); }
  static int Warnings() {
    int n = 0;
    for (const auto& e : plat::Log::Entries()) n += e.level == plat::LogLevel::Warning;
    return n;
  }
  plat::PrefStore& store = plat::PrefStore::Instance();
};

TEST_F(StoredBestDistance, AUsableValueIsReadAsItIs) {
  // Must come before the first SetInt: a missing key is a normal state, read as 0 without a
  // warning.
  EXPECT_EQ(best_distance::Checked(), 0);  // never stored
  store.SetInt("LevelEndBestDistance", 42);
  EXPECT_EQ(best_distance::Checked(), 42);
  EXPECT_EQ(Warnings(), 0);
}

// Covers text under a number's key, a negative number, and 2000000000, which fits an int but is
// still refused as too large.
TEST_F(StoredBestDistance, GarbageIsReportedOnceAndReplacedByZero) {
  struct Case {
    const char* text;  // stored as a string when set
    int number;
  } cases[] = {{"far", 0}, {"", 0}, {nullptr, -7}, {nullptr, 2000000000}};
  for (const Case& c : cases) {
    plat::Log::ClearEntries();
    if (c.text) store.SetString("LevelEndBestDistance", c.text);
    else store.SetInt("LevelEndBestDistance", c.number);
    EXPECT_EQ(best_distance::Checked(), 0);
    // Stops here when nothing was logged, because the next line reads entry 0.
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(plat::Log::Entries()[0].message.find("LevelEndBestDistance"), std::string::npos);
    // Repaired in the store: the next read is quiet.
    EXPECT_EQ(store.GetInt("LevelEndBestDistance", -1), 0);
    EXPECT_EQ(best_distance::Checked(), 0);
    // The count is still 1 after a second read, so the repair was stored and not just returned.
    EXPECT_EQ(Warnings(), 1);
  }
}

TEST(DistanceLabels, RollOutCountsInLowerCaseMetresTheMarkerInUpperCase) {
  EXPECT_EQ(best_distance::RollOutLabel(37), "37 mt.");
  EXPECT_EQ(best_distance::MarkerLabel(0), "0 Mt.");
}

}  // namespace
