// Level creation on a scene of its own with the project's level and car templates.
#include <gtest/gtest.h>

#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_menu.h"
#include "flow/pieces/level.h"
#include "flow/player_record.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween_manager.h"

namespace {
// Drives one M_Level through level creation and checks what it leaves in the scene and in the
// player record. SetUp wires a disabled M_Game and an M_Level cut down to one car and one
// template, so the choice of both is fixed. Each test then calls Build, which requests a level and
// steps frames until the creation ends, and goes on to inspect the car, the roads or the record.
// The record and the content settings live outside the fixture, so SetUp prepares them and
// TearDown wipes the record and ends the tweens.
class LevelCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    record::Wipe();
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    plat::Resources::SetDeterministic(true);
    engine.AddSystem(&resources, -100);
    plat::Scene& s = engine.scene();
    plat::GameObject* g = s.CreateDetached("M_Game");
    game = g->AddComponent<M_Game>();
    s.Attach(g);
    // Not started by the first frame: the test drives the creations itself.
    game->SetEnabled(false);
    plat::GameObject* l = s.CreateDetached("M_Level");
    level = l->AddComponent<M_Level>();
    level->CarPrefabsStrings = {"Car_00"};
    level->CarLevelsStrings[0] = {"levels/Car_00_Level_0"};
    s.Attach(l);
    Frames(2);
  }
  void TearDown() override {
    record::Wipe();
    plat::Resources::SetDeterministic(false);
    plat::TweenManager::Instance().KillAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
  }
  // Creation is spread over frames, so the request alone is not enough: the loop steps the engine
  // until the working flag drops. The ASSERT lines end only this helper, and the calling test
  // carries on after them.
  void Build() {
    level->CreateLevel();
    // The cap of 600 frames, 5 seconds at 1/120, turns a creation that never ends into a failed
    // assertion instead of a hang.
    for (int i = 0; i < 600 && level->IsWorkingCreateLevel; ++i) Frames(1);
    Frames(2);
    ASSERT_FALSE(level->IsWorkingCreateLevel);
    ASSERT_NE(level->CurrentLevel.get(), nullptr);
  }
  plat::Engine engine;
  plat::ResourceSystem resources;
  M_Game* game = nullptr;
  M_Level* level = nullptr;
};
}  // namespace

TEST_F(LevelCreationTest, AFreshRecordPlaysTheFirstLevelOfTheFirstCarAtTheStart) {
  Build();
  EXPECT_EQ(record::CurrentlevelType(), 0);
  EXPECT_EQ(level->CurrentLevelTemplate, "levels/Car_00_Level_0");
  plat::GameObject* car = level->CurrentCar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Car_00");
  EXPECT_EQ(car->parent(), level->CurrentLevel->gameObject());
  EXPECT_NEAR(car->transform().position().y, 0.125f, 1e-5);
  EXPECT_NE(level->CurrentLevel->EndRoad.get(), nullptr);
  EXPECT_EQ(level->LastLevelNumber, 0);
}

TEST_F(LevelCreationTest, ContinueClearsThePieceAndPutsTheCarOnIt) {
  Build();
  // Kept only to compare addresses. The second Build replaces this level, so the pointer must not
  // be followed afterwards.
  plat::GameObject* firstLevel = level->CurrentLevel->gameObject();
  // The index is read by the next creation and used up by it: it is back at -1 once the level
  // stands, while StartRoadIndex keeps the 1.
  game->ContinueSelectedRoadIndex = 1;
  Build();
  EXPECT_NE(level->CurrentLevel->gameObject(), firstLevel);
  Road* road = level->CurrentLevel->Roads[1].get();
  ASSERT_NE(road, nullptr);
  // The container itself stays on the piece and only its children go, whereas CameraTarget is
  // removed as an object.
  plat::GameObject* obstacles = road->gameObject()->FindChild("ObstacleCont");
  ASSERT_NE(obstacles, nullptr);
  EXPECT_TRUE(obstacles->children().empty());
  EXPECT_EQ(road->gameObject()->FindChild("CameraTarget"), nullptr);
  // The next piece keeps its obstacles and framing.
  Road* next = level->CurrentLevel->Roads[2].get();
  EXPECT_FALSE(next->gameObject()->FindChild("ObstacleCont")->children().empty());
  EXPECT_NE(next->gameObject()->FindChild("CameraTarget"), nullptr);
  plat::Vec3 p = level->CurrentCar->transform().position();
  EXPECT_NEAR(p.y, 0.25f, 1e-5);
  EXPECT_NEAR(p.z, 30.0f, 1e-3);
  EXPECT_EQ(game->ContinueSelectedRoadIndex, -1);
  EXPECT_EQ(level->StartRoadIndex, 1);
}

TEST_F(LevelCreationTest, TearingDownRemembersTheCar) {
  Build();
  level->DestroyAllLevelItem();
  // One frame passes between the teardown and the check that the level handle reads null.
  Frames(1);
  EXPECT_EQ(record::LastCarString(), "Car_00");
  EXPECT_EQ(level->CurrentLevel.get(), nullptr);
}

TEST_F(LevelCreationTest, CompletionCountersAndTheBestDistanceOnlyRises) {
  Build();
  // Nothing is played here: the call alone moves the counters on, including the one for type 0,
  // the type a fresh record plays.
  level->LevelNumberChange();
  EXPECT_EQ(record::LevelNumber(), 1);
  EXPECT_EQ(record::LevelFakeNumber(), 1);
  EXPECT_EQ(record::BonusLevelNumber(), 2);
  EXPECT_EQ(record::LevelTypeNumber(0), 1);
  EXPECT_TRUE(level->IsCurrentlevelTypeChange);
  level->SetLevelEndDistance(42);
  // The second, shorter distance replaces the current value but not the best one: 42 then 17
  // leaves 17 as the last and 42 as the best.
  level->SetLevelEndDistance(17);
  EXPECT_EQ(level->LevelEndDistance(), 17);
  EXPECT_EQ(record::LevelEndBestDistance(), 42);
}
