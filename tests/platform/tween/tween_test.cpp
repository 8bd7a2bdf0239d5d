/*
 * Steps a tween manager by hand and checks what its tweens write, when their callbacks fire and
 * when their handles go dead. A test starts a tween from a getter, a setter, an end value and a
 * duration, chains options on the returned handle, then lets time pass and reads the result. The
 * fixture's value is both source and destination of FloatTo, so whatever a test assigns to it
 * before the tween starts becomes the start value. Values change only inside an update, except
 * that killing with completion writes the end value at once.
 */
#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/rotation.h"

namespace plat {
namespace {

// Has nothing of its own: it is a tween target whose lifetime a test controls.
struct Dummy : Object {};

class TweenTest : public ::testing::Test {
 protected:
  TweenManager tweens;
  float value = 0;
  int sets = 0;

  // The setter also counts its calls, so a test can tell no write at all from a write of an
  // unchanged value.
  Tween FloatTo(float end, float duration) {
    return tweens.To([this] { return value; },
                     [this](float v) {
                       value = v;
                       ++sets;
                     },
                     end, duration);
  }
  // Scaled and unscaled time advance together here; a test that needs them apart calls Update
  // itself, scaled step first.
  void Frame(float dt) { tweens.Update(dt, dt); }
};

TEST_F(TweenTest, LinearRunsFromCurrentValueToEnd) {
  value = 2;
  int completes = 0;
  Tween t = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_TRUE(t.IsActive());
  Frame(0.75f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 1);
  Frame(1);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  FloatTo(10, 1);
  // Halfway in time, out-quad gives 1 - (1 - 0.5)^2 = 0.75 of the distance; a linear ease would
  // give 5.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  Tween t = FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frame(0.25f);
  EXPECT_EQ(sets, 0);
  value = 6;  // changed during the delay: the tween starts from here
  Frame(0.5f);  // 0.25 s past the delay
  // Time left over from the delay already counts as running time: 6 + (10 - 6) * 0.25 = 7.
  EXPECT_FLOAT_EQ(value, 7);
  Frame(0.75f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FALSE(t.IsActive());
}

struct LoopCase {
  LoopType type;
  int loops;
  float at;            // seconds after start, 1 s per loop, linear 0 -> 10
  float expected;
  float finalValue;
};

class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, PlayAndEndWhereTheKindSays) {
  const auto& c = GetParam();
  int steps = 0, completes = 0;
  FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    ++completes;
  });
  Frame(c.at);
  EXPECT_NEAR(value, c.expected, 1e-4f);
  // The cast drops the unfinished loop: 2.25 s means two steps, and both must be reported although
  // a single frame crossed both loop ends.
  EXPECT_EQ(steps, int(c.at));
  // Brings the total to half a second past the end, for example 1.25 + (2 - 1.25 + 0.5) = 2.5 s
  // for two loops; the surplus must add no step.
  Frame(float(c.loops) - c.at + 0.5f);
  EXPECT_NEAR(value, c.finalValue, 1e-4f);
  EXPECT_EQ(steps, c.loops);
  EXPECT_EQ(completes, 1);
}

// At 1.25 s Restart is a quarter into a new forward run (2.5), while Yoyo is a quarter into the
// way back (7.5). Yoyo therefore ends at 0 after an even number of loops and at 10 after an odd
// one. Incremental starts each loop where the last one ended, so 2.5 loops give 25 and three give
// 30.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Loops,
    ::testing::Values(LoopCase{LoopType::Restart, 2, 1.25f, 2.5f, 10},
                      LoopCase{LoopType::Yoyo, 2, 1.25f, 7.5f, 0},
                      LoopCase{LoopType::Yoyo, 3, 2.25f, 2.5f, 10},
                      LoopCase{LoopType::Incremental, 3, 2.5f, 25, 30}));

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
  FloatTo(10, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frame(1.25f);  // backward at 0.25: the forward curve at 0.75
  // This is 5.625. Easing the backward run as a fresh curve from 10 to 0 would give 10 * (1 - 0.25
  // * 0.25) = 9.375 instead.
  EXPECT_NEAR(value, 10 * 0.75f * 0.75f, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteJumpsToTheLoopEnd) {
  int completes = 0;
  Tween t = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
  for (int i = 0; i < 105; ++i) Frame(0.1f);  // 10.5 s: loop 10 runs forward
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(value, 5, 1e-3f);
  EXPECT_EQ(t.CompletedLoops(), 10);
  // An endless tween has no last loop, so completing it goes to the end of the current one. Loop
  // 10, counted from 0, runs forward and ends at 10.
  t.Kill(true);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
  value = 2;
  // When speed based, the 5 is units per second: the distance 12 - 2 = 10 takes 2 s. The duration
  // is read after a frame, once the tween has started and its distance is known.
  Tween t = FloatTo(12, 5).SetSpeedBased().SetEase(Ease::Linear);
  Frame(1);
  EXPECT_FLOAT_EQ(t.Duration(), 2);
  EXPECT_FLOAT_EQ(value, 7);
  Frame(1);
  EXPECT_FLOAT_EQ(value, 12);
  EXPECT_FALSE(t.IsActive());

  Vec3 p(0);
  Tween v = tweens.To([&] { return p; }, [&](Vec3 x) { p = x; }, Vec3(3, 4, 0), 2.5f)
                .SetSpeedBased()
                .SetEase(Ease::Linear);
  // The distance is the vector's length, 5, so 2.5 units per second take 2 s, and x is halfway to
  // 3 after one.
  Frame(1);
  EXPECT_FLOAT_EQ(v.Duration(), 2);
  EXPECT_NEAR(p.x, 1.5f, 1e-5f);
}

TEST_F(TweenTest, KillWithoutCompleteLeavesTheValue) {
  int completes = 0;
  Tween t = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Frame(0.5f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  Frame(1);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(completes, 0);
  t.Kill(true);  // stale: nothing happens
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillWithCompleteBeforeTheStartJumpsToTheEnd) {
  int completes = 0;
  Tween t = FloatTo(10, 1).SetDelay(3).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completes; });
  // The tween is still waiting out its delay and has written nothing yet, but completing it still
  // runs the setter and the callback.
  t.Kill(true);
  EXPECT_FLOAT_EQ(value, 10);  // three loops of back and forth end forward
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksComeInOrder) {
  std::vector<std::string> log;
  tweens.To([&] { return value; },
            [&](float v) {
              value = v;
              log.push_back("set");
            },
            1.0f, 1.0f)
      .SetLoops(2)
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); });
  Frame(0.5f);
  Frame(1.0f);
  Frame(1.0f);
  // The frames end at 0.5, 1.5 and 2.5 s. The second crosses a loop end and adds a step after a
  // single set and update; the third reaches the end of both loops, where the step comes before
  // the completion.
  std::vector<std::string> expected = {"set", "update", "set",  "update", "step",
                                       "set", "update", "step", "complete"};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0;
  FloatTo(10, 1).SetEase(Ease::Linear).SetUnscaled();
  tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.0f, 0.5f);  // paused game: time scale 0
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FLOAT_EQ(scaled, 0);
  // Now only scaled time passes, so the unscaled tween holds its 5 and the other one covers a
  // quarter of its way.
  tweens.Update(0.25f, 0.0f);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FLOAT_EQ(scaled, 2.5f);
}

TEST_F(TweenTest, DeadTargetKillsSilently) {
  auto target = std::make_unique<Dummy>();
  int completes = 0, updates = 0;
  Tween t = FloatTo(10, 1).SetTarget(*target).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  Frame(0.5f);
  EXPECT_EQ(updates, 1);
  int setsBefore = sets;
  target.reset();
  // 1.1 s in total would have ended the tween, so this frame shows that a dead target prevents the
  // last write and the completion as well.
  Frame(0.6f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completes, 0);
  t.Kill(true);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillTargetKillsOnlyItsTweens) {
  Dummy a, b;
  float other = 0;
  Tween a1 = FloatTo(10, 1).SetTarget(a);
  Tween a2 = FloatTo(5, 2).SetTarget(a);
  Tween b1 = tweens.To([&] { return other; }, [&](float v) { other = v; }, 3.0f, 1.0f).SetTarget(b);
  EXPECT_EQ(tweens.CountOfTarget(a), 2);
  EXPECT_EQ(tweens.KillTarget(a), 2);
  EXPECT_FALSE(a1.IsActive());
  EXPECT_FALSE(a2.IsActive());
  EXPECT_TRUE(b1.IsActive());
  EXPECT_EQ(tweens.CountOfTarget(a), 0);
  Frame(1);
  EXPECT_FLOAT_EQ(other, 3);
  // Both tweens on value were killed before their first frame, so the setter never ran.
  EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, StaleHandleDoesNotTouchTheRecordsNextTween) {
  Tween first = FloatTo(1, 0.1f);
  Frame(0.2f);
  ASSERT_FALSE(first.IsActive());
  Tween second = FloatTo(5, 1).SetEase(Ease::Linear);
  EXPECT_EQ(tweens.PoolSize(), 1);  // the slot was reused
  first.Kill();
  // Through a live handle this delay would hold the tween at its start. Since the handle is stale,
  // second runs from 1 to 5 undisturbed and is at 3 halfway.
  first.SetDelay(10).SetEase(Ease::OutBack);
  EXPECT_TRUE(second.IsActive());
  Frame(0.5f);
  EXPECT_NEAR(value, 3, 1e-5f);
}

TEST_F(TweenTest, PoolStaysFlatUnderSteadyUse) {
  for (int frame = 0; frame < 200; ++frame) {
    FloatTo(float(frame), 0.05f);
    Frame(0.1f);
  }
  // Each tween lasts 0.05 s and ends within its own 0.1 s frame, so its slot is free again for the
  // next one.
  EXPECT_LE(tweens.PoolSize(), 2);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TweensCreatedInCallbacksStartNextFrame) {
  float second = 0;
  Tween chained;
  FloatTo(1, 0.5f).OnComplete([&] {
    chained = tweens.To([&] { return second; }, [&](float v) { second = v; }, 8.0f, 1.0f)
                  .SetEase(Ease::Linear);
  });
  // The chained tween is created while this update is running and must not be advanced by the same
  // step.
  Frame(0.5f);
  EXPECT_TRUE(chained.IsActive());
  EXPECT_EQ(second, 0);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(second, 4);
}

TEST_F(TweenTest, CallbacksMayKillEverything) {
  Tween other = FloatTo(3, 5);
  int completes = 0;
  // The frame below is also the one in which this tween would end, so the kill has to take effect
  // between the update callback and the completion, while the manager is still going through its
  // tweens.
  Tween t = FloatTo(1, 0.5f).OnUpdate([&] { tweens.KillAll(); }).OnComplete([&] { ++completes; });
  Frame(0.5f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(completes, 0);  // killed in its update, before completing
  Frame(0.5f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CompletionHandlerMayRestartTheSameField) {
  Tween t;
  int runs = 0;
  // Captures itself by reference to chain further runs: the first completion starts a tween to 10,
  // the second one to 20, and the third only raises runs to 3.
  std::function<void()> again = [&] {
    if (++runs < 3) t = FloatTo(float(runs * 10), 0.1f).OnComplete(again);
  };
  t = FloatTo(0, 0.1f).OnComplete(again);
  for (int i = 0; i < 5; ++i) Frame(0.2f);
  EXPECT_EQ(runs, 3);
  EXPECT_FLOAT_EQ(value, 20);
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstUpdate) {
  int completes = 0;
  FloatTo(4, 0).OnComplete([&] { ++completes; });
  // A step of zero over a duration of zero must still count as finished, not as a progress of 0 /
  // 0.
  Frame(0.0f);
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RelativeAndFrom) {
  value = 5;
  FloatTo(2, 1).SetRelative().SetEase(Ease::Linear);
  Frame(1);
  EXPECT_FLOAT_EQ(value, 7);
  // From replaces the current 7 as the start, so halfway between 20 and 10 is 15.
  FloatTo(10, 1).From(20.0f).SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 15);
}

TEST_F(TweenTest, PauseAndPlay) {
  Tween t = FloatTo(10, 1).SetEase(Ease::Linear);
  Frame(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Play();
  // The paused half second is not made up: 0.25 + 0.25 s of playing gives 5.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, MissingSetterStartsNothing) {
  Tween t = tweens.To([] { return 0.0f; }, std::function<void(float)>(), 1.0f, 1.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, VectorAndColourTweens) {
  Vec2 a(0);
  Color c = Color::Clear();
  tweens.To([&] { return a; }, [&](Vec2 v) { a = v; }, Vec2(4, -2), 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 1), 1.0f).SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_EQ(a, Vec2(2, -1));
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST_F(TweenTest, RotationsTurnTheShortWay) {
  Quat q = math::FromEuler(0, 350, 0);
  Quat end = math::FromEuler(0, 10, 0);
  // Negating all four parts leaves the rotation the same, so the end's sign must not decide the
  // way round. From 350 to 10 degrees the short way is 20 degrees, with the identity in the
  // middle.
  tweens.To([&] { return q; }, [&](Quat v) { q = v; }, Quat(-end.w, -end.x, -end.y, -end.z), 1.0f)
      .SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_LT(math::Angle(q, math::Identity()), 0.01f);  // through 0, not round through 180
  Frame(0.5f);
  EXPECT_LT(math::Angle(q, end), 0.01f);
}

TEST_F(TweenTest, SpeedBasedRotationUsesDegrees) {
  Quat q = math::Identity();
  Tween t = tweens.To([&] { return q; }, [&](Quat v) { q = v; }, math::FromEuler(0, 90, 0), 45.0f)
                .SetSpeedBased()
                .SetEase(Ease::Linear);
  // 90 degrees at 45 per second take 2 s, so one second turns 45.
  Frame(1);
  EXPECT_NEAR(t.Duration(), 2.0f, 1e-3f);
  EXPECT_NEAR(math::Angle(q, math::Identity()), 45.0f, 0.05f);
}

}  // namespace
}  // namespace plat
