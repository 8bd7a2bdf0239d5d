/*
 * Calls small parts of the flow code directly, without starting the game, and compares their
 * results with fixed values: label texts, record keys and defaults, variants, the support mail
 * link and graphics settings. The record test works on a store shared by the whole process, so it
 * wipes it before and after.
 */
#include <gtest/gtest.h>

#include "flow/ab.h"
#include "flow/graphics_tuning.h"
#include "flow/level_labels.h"
#include "flow/m_ab.h"
#include "flow/m_menu.h"
#include "flow/player_record.h"
#include "platform/services/prefs_store.h"

TEST(LevelLabels, ProgressionNameAndLevelLabel) {
  EXPECT_EQ(ProgressionName(0), "Level_0");
  EXPECT_EQ(ProgressionName(27), "Level_27");
  EXPECT_EQ(LevelLabel(0, "Car_00_Level_0"), "Level_0_Car_00_Level_0");
  // An empty name still leaves the underscore that would precede it.
  EXPECT_EQ(LevelLabel(12, ""), "Level_12_");
  EXPECT_EQ(LevelNumberLabel("Seviye", 3), "Seviye 3");
}

TEST(PlayerRecord, ComposedKeys) {
  // The spelling is part of the saved data: a key written differently would not find the counts
  // already stored.
  EXPECT_EQ(record::LevelTypeNumberKey(0), "LevelTeypeNumber_0");
  EXPECT_EQ(record::LevelTypeNumberKey(21), "LevelTeypeNumber_21");
  EXPECT_EQ(record::CarUpgradeKey(3, "SpeedButton"), "3_SpeedButton_LevelNumber");
  EXPECT_EQ(record::EarningUpgradeKey("EarningButton"), "EarningButton_LevelNumber");
}

TEST(PlayerRecord, DefaultsAfterAWipeAndEveryReadGoesToTheStore) {
  record::Wipe();
  EXPECT_EQ(record::LevelNumber(), 0);
  EXPECT_EQ(record::BonusLevelNumber(), 1);
  // A wiped record holds -1 here; the first level build is what turns it into 0.
  EXPECT_EQ(record::CurrentlevelType(), -1);
  EXPECT_EQ(record::LastCarString(), "Car_00");
  EXPECT_FALSE(record::HasUserAB());
  plat::PrefStore::Instance().SetInt("LevelNumber", 9);  // written behind the accessors' back
  // A value cached by the earlier read would still be 0 here.
  EXPECT_EQ(record::LevelNumber(), 9);
  record::Wipe();
}

TEST(Variants, OnlyThreeVariantsAreOnForEveryone) {
  // The loop covers every value below kABCount, so a newly added variant must be off unless it is
  // named in expected.
  for (int v = 0; v < kABCount; ++v) {
    AB ab = static_cast<AB>(v);
    bool expected = ab == AB::AdV2 || ab == AB::RepairRV || ab == AB::CarUpgrade;
    EXPECT_EQ(M_AB::IsWinAB(ab), expected) << ABName(ab);
  }
}

TEST(Variants, NamesInOrder) {
  EXPECT_EQ(ABName(AB::Control), "Control");
  EXPECT_EQ(ABName(AB::CarUpgrade), "CarUpgrade");
  EXPECT_EQ(ABNames()[17], "CarUpgrade");
  EXPECT_EQ(ABName(AB::LevelEndingV3), "LevelEndingV3");
  EXPECT_EQ(ABName(AB::ChildCount), "ChildCount");
  // A value outside the list gives an empty name.
  EXPECT_EQ(ABName(static_cast<AB>(-1)), "");
}

TEST(SupportMail, SubjectAndBodyAreEscapedWithSpacesAsPercent20) {
  std::string link = M_Menu::BuildMailLink("help@example.org", "abc123");
  EXPECT_EQ(link,
            "mailto:help@example.org?subject=Plimtor%21%20Support&body=User%20ID%20%3A%20abc123%0A%0A%0A%20Type%20your%"
            "20message%20here%3A%20");
  // A literal plus stays a plus sign, not a space.
  EXPECT_EQ(M_Menu::EscapeForMail("a+b c&d"), "a%2Bb%20c%26d");
}

TEST(GraphicsTuning, ByDeviceMemory) {
  // One unit above 4096 keeps the full resolution and the light; 4096 itself already falls in the
  // lower group.
  GraphicsTuning big = GraphicsTuningFor(4097, 1080, 1920);
  EXPECT_EQ(big.qualityLevel, 1);
  EXPECT_FALSE(big.changeResolution);
  EXPECT_FALSE(big.hideLight);

  GraphicsTuning mid = GraphicsTuningFor(4096, 1080, 1920);
  EXPECT_EQ(mid.qualityLevel, 0);
  EXPECT_TRUE(mid.changeResolution);
  // Four fifths of each side: 1080 becomes 864 and 1920 becomes 1536.
  EXPECT_EQ(mid.width, 864);
  EXPECT_EQ(mid.height, 1536);
  EXPECT_TRUE(mid.hideLight);

  GraphicsTuning small = GraphicsTuningFor(2048, 1081, 1921);
  EXPECT_EQ(small.qualityLevel, 0);
  // Half of each side with the fraction dropped: 1081 gives 540.5 and so 540, 1921 gives 960.5 and
  // so 960.
  EXPECT_EQ(small.width, 540);  // truncated
  EXPECT_EQ(small.height, 960);
  EXPECT_TRUE(small.hideLight);
}
