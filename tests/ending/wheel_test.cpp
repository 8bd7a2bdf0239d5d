// The wheel's arithmetic and its picture slots in a small scene.
#include <gtest/gtest.h>

#include "../flow_pieces/pieces_fixture.h"
#include "ending/m_wheel_of_fortune.h"
#include "ending/wheel_spin.h"
#include "flow/m_level.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/prefs_store.h"

namespace {

TEST(WheelSpin, StageFollowsTheOpeningOrder) {
  // The stage is the number of openings at or below the level, held at 3: level 5 has passed 2 and
  // 4, so stage 2, while level 9 has passed four openings and still gives 3. An empty order gives
  // 0.
  const std::vector<int> o = {2, 4, 6, 9, 12};
  struct Case {
    int level, stage;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {8, 3}, {9, 3}, {12, 3}, {400, 3}};
  for (const Case& c : cases) EXPECT_EQ(wheel_spin::Stage(o, c.level), c.stage) << c.level;
  EXPECT_EQ(wheel_spin::Stage({}, 5), 0);
}

TEST(WheelSpin, PointerLeansBackWithinEachSegmentAndNeverForward) {
  // The expected values follow the remainder of (angle + 18) by 36, with positive results cut to
  // 0: -53 gives -35, -54 gives -36 and so 0, and -500 gives -482, which leaves -14.
  struct Case {
    float angle, pin;
  } cases[] = {{0, 0}, {-10, 0}, {-18, 0}, {-19, -1}, {-53, -35}, {-54, 0}, {-500, -14}, {20, 0}};
  for (const Case& c : cases) EXPECT_NEAR(wheel_spin::PinAngle(c.angle), c.pin, 1e-4) << c.angle;
}

TEST(WheelSpin, SegmentsTruncateTowardZeroAndEveryRestingAngleIsOnSlotZero) {
  // Segments are 36 degrees wide and the fraction is dropped: -450.5 / 36 is about -12.5 and gives
  // -12, not -13.
  EXPECT_EQ(wheel_spin::Segment(-540), -15);
  EXPECT_EQ(wheel_spin::Segment(-450.5f), -12);
  EXPECT_EQ(wheel_spin::Segment(-35.9f), 0);
  EXPECT_EQ(wheel_spin::Segment(36), 1);
  for (int end = -16; end <= 15; ++end) EXPECT_EQ(wheel_spin::SlotUnderPointer(float(end)), 0) << end;
  // Turning the wheel by a negative angle brings up the higher slots, and a positive turn wraps
  // round: one segment forward is slot 9 of ten.
  EXPECT_EQ(wheel_spin::SlotUnderPointer(-36), 1);
  EXPECT_EQ(wheel_spin::SlotUnderPointer(36), 9);
}

class WheelPictures : public PiecesTest {
 protected:
  WheelPictures() {
    plat::PrefStore::Instance().Open(":memory:");
    plat::PrefStore::Instance().DeleteAll();
    plat::PrefStore::Instance().SetInt("LevelNumber", 5);
    M_Level* m = engine.scene().CreateObject("M_Level")->AddComponent<M_Level>();
    m->CurrentCar = engine.scene().CreateObject("Car_03");
    plat::GameObject* o = engine.scene().CreateObject("M_WheelOfFortune");
    wheel = o->AddComponent<M_WheelOfFortune>();
    for (int k = 0; k < 10; ++k) {
      wheel->spriteRenderers.emplace_back(engine.scene().CreateObject("Slot", o)->AddComponent<plat::SpriteRenderer>());
    }
    // The stages are static and outlive the test, so they are kept here and put back in the
    // destructor. With this order the stored level 5 is stage 2, whose pictures are CarSprites[1].
    saved_ = M_Level::carStages;
    M_Level::carStages.openingOrder = [] { return std::vector<int>{2, 4, 6, 9, 12}; };
  }
  ~WheelPictures() override {
    M_Level::carStages = saved_;
    plat::PrefStore::Instance().DeleteAll();
  }
  CarStages saved_;
  M_WheelOfFortune* wheel;
};

TEST_F(WheelPictures, AStageWithFewerPicturesThanSlotsRepeatsThemAndSaysSo) {
  wheel->CarSprites[1] = {"Car_00", "Car_01"};  // stage 2 (level 5)
  wheel->OpenAndSpin();
  const std::vector<std::string>& slots = wheel->SlotCars();
  ASSERT_EQ(slots.size(), 10u);
  EXPECT_EQ(slots[0], "Car_03");
  // Slot 0 holds the current car, so the two pictures have to cover the other nine slots.
  for (int k = 1; k < 10; ++k) EXPECT_TRUE(slots[k] == "Car_00" || slots[k] == "Car_01") << k;
  for (const auto& r : wheel->spriteRenderers) EXPECT_NE(r->sprite, nullptr);
  int warnings = 0;
  for (const auto& e : plat::Log::Entries()) warnings += e.message.find("CarSprite_02 has 2 pictures for 9 slots") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(wheel->IsActive);
}

TEST_F(WheelPictures, AFullStageFillsEverySlotQuietly) {
  // The names are added in sorted order, so the sorted slots can be compared with this list
  // directly. Car_03 is among them although slot 0 shows it too.
  for (int i = 0; i < 9; ++i) wheel->CarSprites[1].push_back("Car_0" + std::to_string(i));
  wheel->OpenAndSpin();
  const std::vector<std::string>& slots = wheel->SlotCars();
  std::vector<std::string> others(slots.begin() + 1, slots.end());
  std::sort(others.begin(), others.end());
  EXPECT_EQ(others, wheel->CarSprites[1]);  // each picture once, in a shuffled order
  for (const auto& e : plat::Log::Entries()) EXPECT_EQ(e.message.find("CarSprite"), std::string::npos) << e.message;
}

}  // namespace
