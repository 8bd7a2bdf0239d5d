/*
 * Drives the transform helpers through an engine with the shared tween manager registered as a
 * system, so that running frames advances the tweens along with the scene. The manager and the
 * clock are shared by the process, while the engine and its objects belong to one test. SetUp and
 * TearDown therefore clear both, and the tests compare transforms part way through and after the
 * end.
 */
#include "platform/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"

namespace plat {
namespace {

class TransformTweens : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Tweens().Clear();
    engine.AddSystem(&Tweens());
  }
  void TearDown() override {
    engine.RemoveSystem(&Tweens());
    // Some tests finish with tweens still running; these would refer to transforms of an engine
    // that is destroyed right after this.
    Tweens().Clear();
    Time::Reset();
  }
  void Run(float seconds, float frame = 0.01f) {
    // The small margin keeps rounding in the summed t from adding a frame: 0.05 s at 0.01 s gives
    // five frames, not six.
    for (float t = 0; t < seconds - 1e-4f; t += frame) engine.Frame(frame);
  }
  GameObject* Make(const char* name, GameObject* parent = nullptr) {
    return engine.scene().CreateObject(name, parent);
  }

  Engine engine;
};

TEST_F(TransformTweens, MoveInWorldAndLocalSpace) {
  GameObject* parent = Make("parent");
  parent->transform().SetLocalPosition(Vec3(10, 0, 0));
  GameObject* child = Make("child", parent);
  // The parent waits at x = 10 while this runs, so the world target (10, 0, 5) becomes (0, 0, 5)
  // in the child's local space.
  DoMove(child->transform(), Vec3(10, 0, 5), 0.5f);
  DoLocalMove(parent->transform(), Vec3(10, 2, 0), 0.5f).SetDelay(1);
  Run(0.6f);
  EXPECT_NEAR(glm::length(child->transform().localPosition() - Vec3(0, 0, 5)), 0, 1e-4f);
  Run(1.0f);
  EXPECT_NEAR(glm::length(parent->transform().localPosition() - Vec3(10, 2, 0)), 0, 1e-4f);
}

TEST_F(TransformTweens, WorldRotateTakesTheShortestArc) {
  GameObject* o = Make("o");
  o->transform().SetRotation(math::FromEuler(0, 350, 0));
  // The short way from 350 to 10 is 20 degrees through 0, so halfway is the identity.
  // Interpolating the plain angles would pass through 180 instead.
  DoRotate(o->transform(), Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_LT(math::Angle(o->transform().rotation(), math::Identity()), 0.5f);
  Run(0.6f);
  EXPECT_LT(math::Angle(o->transform().rotation(), math::FromEuler(0, 10, 0)), 0.01f);
}

TEST_F(TransformTweens, LocalRotateByEulerSpinsThroughEveryDegree) {
  GameObject* o = Make("o");
  // The default mode interpolates the angles themselves, so 720 means two full turns even though
  // the final orientation equals the first.
  DoLocalRotate(o->transform(), Vec3(0, 720, 0), 1.0f).SetEase(Ease::Linear);
  Run(0.25f);  // 180 degrees in
  EXPECT_LT(math::Angle(o->transform().localRotation(), math::FromEuler(0, 180, 0)), 0.5f);
  Run(0.5f);  // 540
  EXPECT_LT(math::Angle(o->transform().localRotation(), math::FromEuler(0, 180, 0)), 0.5f);
  Run(0.3f);
  EXPECT_LT(math::Angle(o->transform().localRotation(), math::Identity()), 0.01f);
}

TEST_F(TransformTweens, LocalRotateShortestWrapsEachAngle) {
  GameObject* o = Make("o");
  o->transform().SetLocalEulerAngles(Vec3(0, 30, 0));
  // 720 is the same orientation as 0, so only the 30 degrees back remain. The plain angles would
  // cover 690 degrees, reaching 30 + 172.5 after a quarter.
  DoLocalRotate(o->transform(), Vec3(0, 720, 0), 1.0f, RotateMode::Shortest).SetEase(Ease::Linear);
  Run(0.25f);  // 30 -> 0 the short way: 22.5 a quarter in (by Euler it would be 202.5)
  EXPECT_LT(math::Angle(o->transform().localRotation(), math::FromEuler(0, 22.5f, 0)), 0.5f);
  Run(0.8f);
  EXPECT_LT(math::Angle(o->transform().localRotation(), math::Identity()), 0.01f);
}

TEST_F(TransformTweens, ScaleAndPunchAndShakeEndWhereTheyShould) {
  GameObject* o = Make("o");
  Tweens().SetRandomSource([] { return 0.37f; });
  DoScale(o->transform(), 2.0f, 0.3f);
  DoPunchRotation(o->transform(), Vec3(10, 10, 10), 0.5f, 10, 1).SetDelay(0.4f);
  DoShakePosition(o->transform(), 0.5f, 0.3f, 25, 90, true).SetDelay(0.4f);
  Run(0.35f);
  EXPECT_EQ(o->transform().localScale(), Vec3(2));
  // This brings the clock to 0.85 s, inside the punch and shake that run from 0.4 to 0.9 s; the
  // next run goes past their end.
  Run(0.5f);
  EXPECT_NE(o->transform().localPosition(), Vec3(0));  // shaking now
  Run(0.2f);
  EXPECT_EQ(o->transform().localPosition(), Vec3(0));
  EXPECT_LT(math::Angle(o->transform().localRotation(), math::Identity()), 1e-3f);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
  // The manager outlives this test, so the constant source is taken out again for the tests that
  // follow.
  Tweens().SetRandomSource(nullptr);
}

TEST_F(TransformTweens, DestroyedObjectStopsItsTweens) {
  GameObject* parent = Make("parent");
  GameObject* child = Make("child", parent);
  int completes = 0;
  Tween t = DoMove(child->transform(), Vec3(5), 1.0f).OnComplete([&] { ++completes; });
  Run(0.1f);
  // Destroying the parent takes the child with it, so the child's tween must end without reporting
  // completion.
  engine.scene().Destroy(parent);
  Run(0.05f);  // destruction happens at the end of this frame
  Run(1.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TransformTweens, DoKillStopsEveryTweenOfTheObject) {
  GameObject* o = Make("o");
  GameObject* other = Make("other");
  float fill = 0;
  DoMove(o->transform(), Vec3(1), 1);
  DoScale(o->transform(), 3, 1);
  // This tween changes a plain float and has no transform of its own; SetTarget is what lets
  // DoKill find it through the object.
  Tweens().To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f).SetTarget(*o);
  Tween kept = DoMove(other->transform(), Vec3(1), 1);
  int completes = 0;
  DoLocalRotate(o->transform(), Vec3(0, 90, 0), 1).OnComplete([&] { ++completes; });
  // The four are the move, the scale, the float and the rotation. Passing true takes them to their
  // end values and runs the completion callback before returning, while the tween on the other
  // object is left out.
  EXPECT_EQ(DoKill(o->transform(), true), 4);
  EXPECT_EQ(fill, 1.0f);
  EXPECT_EQ(o->transform().localScale(), Vec3(3));
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(kept.IsActive());
}

TEST_F(TransformTweens, FrameLoopAdvancesScaledAndUnscaledTweens) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  DoLocalMove(a->transform(), Vec3(0, 0, 1), 1.0f).SetEase(Ease::Linear);
  DoLocalMove(b->transform(), Vec3(0, 0, 1), 1.0f).SetEase(Ease::Linear).SetUnscaled();
  // Linear moves of 1 unit in 1 s make z equal the elapsed time: half a second of frames is 0.25 s
  // on the scaled clock and 0.5 s on the unscaled one.
  Time::SetTimeScale(0.5f);
  Run(0.5f);
  EXPECT_NEAR(a->transform().localPosition().z, 0.25f, 1e-3f);
  EXPECT_NEAR(b->transform().localPosition().z, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace plat
