// The fail sequence's splash: a car that fails below the surface of a level with water makes a
// splash just under it and the framing camera lets go of its targets; elsewhere nothing splashes.
#include "../flow_pieces/pieces_fixture.h"
#include "cameras/camera_multi_target.h"
#include "cameras/m_camera.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/m_prefabs.h"
#include "flow/pieces/level.h"
#include "flow/pieces/level_water.h"
#include "platform/core/scene.h"

namespace {

using plat::GameObject;
using plat::Vec3;

class FailSplash : public PiecesTest {
 protected:
  FailSplash() {
    plat::Scene& s = engine.scene();
    auto* prefabs = s.CreateObject("M_Prefabs")->AddComponent<M_Prefabs>();
    prefabs->RealisticWaterSplashPrefab = "effects/RealisticWaterSplash";
    GameObject* cameraObject = s.CreateObject("Main Camera");
    framing = cameraObject->AddComponent<CameraMultiTarget>();
    s.CreateObject("M_Camera")->AddComponent<M_Camera>()->CameraMultiTarget = framing;
    m = s.CreateObject("M_Level")->AddComponent<M_Level>();
    GameObject* levelObject = s.CreateObject("Level");
    m->CurrentLevel = levelObject->AddComponent<Level>();
    car = s.CreateObject("Car_00", levelObject);
    m->CurrentCar = car;
    // The car is the camera's only target, so the tests can tell a camera that let go (empty list)
    // from one that still follows (size 1).
    framing->SetTargets(std::vector<GameObject*>{car});
    game = s.CreateObject("M_Game")->AddComponent<M_Game>();
  }

  // The lookup uses the bare name, without the "effects/" folder of the prefab path; a null result
  // means that no splash was made.
  GameObject* Splash() { return engine.scene().Find("RealisticWaterSplash"); }

  CameraMultiTarget* framing;
  M_Level* m;
  GameObject* car;
  M_Game* game;
};

TEST_F(FailSplash, ACarInTheWaterSplashesHalfAUnitBelowAndTheCameraLetsGo) {
  engine.scene().CreateObject("Water")->AddComponent<LevelWater>();
  // At y = -0.6 the car counts as under water. The splash is expected half a unit lower, at -0.6 -
  // 0.5 = -1.1, with the car's x and z kept.
  car->transform().SetPosition(Vec3(3, -0.6f, 40));
  game->GameFail();
  GameObject* splash = Splash();
  ASSERT_NE(splash, nullptr);
  const Vec3 at = splash->transform().position();
  EXPECT_NEAR(at.x, 3, 1e-4);
  EXPECT_NEAR(at.y, -1.1f, 1e-4);
  EXPECT_NEAR(at.z, 40, 1e-4);
  EXPECT_TRUE(framing->_targets.empty());
  EXPECT_TRUE(m->CurrentLevel->IsLevelFail);
}

TEST_F(FailSplash, NoSplashWithoutWaterOrAboveIt) {
  // This is deeper than the car in the splash test, so only the absence of a LevelWater can hold
  // the splash back; the camera must then keep its one target.
  car->transform().SetPosition(Vec3(0, -3, 40));
  game->GameFail();
  EXPECT_EQ(Splash(), nullptr);
  EXPECT_EQ(framing->_targets.size(), 1u);
}

TEST_F(FailSplash, NoSplashForACarWreckedOnTheRoadOfAWaterLevel) {
  engine.scene().CreateObject("Water")->AddComponent<LevelWater>();
  // Water is present here, so the height alone decides: at 0.1 the car is above the surface.
  car->transform().SetPosition(Vec3(0, 0.1f, 40));
  game->GameFail();
  EXPECT_EQ(Splash(), nullptr);
}

}  // namespace
