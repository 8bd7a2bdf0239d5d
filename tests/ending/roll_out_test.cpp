// The roll-out's limits in a small scene: a car that never slows (no ground, no drag: think of
// ice) is taken where it is after a while, and the level still reaches its result.
#include "../flow_pieces/pieces_fixture.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_complete_box.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/prefs_store.h"

namespace {

using plat::GameObject;
using plat::Vec3;

class RollOut : public PiecesTest {
 protected:
  RollOut() {
    plat::PrefStore::Instance().Open(":memory:");
    plat::PrefStore::Instance().DeleteAll();
    plat::Scene& s = engine.scene();
    m = s.CreateObject("M_Level")->AddComponent<M_Level>();
    // The game's first frame would build a level over this one.
    m->IsWorkingCreateLevel = true;
    GameObject* levelObject = s.CreateObject("Level");
    m->CurrentLevel = levelObject->AddComponent<Level>();
    GameObject* box = s.CreateObject("LevelCompleteBox", levelObject);
    box->SetTag(LevelCompleteBox::kTag);
    box->transform().SetPosition(Vec3(0, 2, 18));
    box->transform().SetEulerAngles(Vec3(0, 180, 0));
    box->AddComponent<LevelCompleteBox>();
    car = s.CreateObject("Car_00", levelObject);
    car->transform().SetPosition(Vec3(0, 0.5f, 19));
    car->AddComponent<plat::SphereCollider>();
    body = car->AddComponent<plat::Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(0);
    m->CurrentCar = car;
    game = s.CreateObject("M_Game")->AddComponent<M_Game>();
  }
  ~RollOut() override { plat::PrefStore::Instance().DeleteAll(); }

  void Seconds(float t) { Frames(int(t / plat::Time::fixedDeltaTime() + 0.5f)); }
  int Warnings(const std::string& part) {
    int n = 0;
    for (const auto& e : plat::Log::Entries()) n += e.message.find(part) != std::string::npos;
    return n;
  }

  M_Level* m;
  GameObject* car;
  plat::Rigidbody* body;
  M_Game* game;
};

TEST_F(RollOut, ACarThatNeverSlowsIsTakenWhereItIsAfterTwentySeconds) {
  Frames(1);
  body->SetVelocity(Vec3(0, 0, 5));
  game->GameComplete();
  Seconds(10);
  const int midway = m->LevelEndDistance();
  EXPECT_GT(midway, 40);  // still counting
  EXPECT_EQ(Warnings("still rolling"), 0);
  Seconds(11);
  EXPECT_EQ(Warnings("still rolling"), 1);
  const int taken = m->LevelEndDistance();
  EXPECT_GT(taken, midway);
  Seconds(3);
  // The distance stays as taken, and it is the new best.
  EXPECT_EQ(m->LevelEndDistance(), taken);
  EXPECT_EQ(plat::PrefStore::Instance().GetInt("LevelEndBestDistance", -1), taken);
  EXPECT_EQ(plat::PrefStore::Instance().GetInt("LevelNumber", -1), 1);
  EXPECT_EQ(Warnings("still rolling"), 1);
}

}  // namespace
