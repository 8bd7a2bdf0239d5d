/*
 * Drives one engine by fixed 1/120 s frames and checks in which frame a waiting sequence resumes.
 * A sequence is started on a host component and runs at once up to its first wait. After that it
 * moves on only inside engine frames, so each test starts it, runs a counted number of frames and
 * reads the log it wrote. The logs are locals passed by reference, and they must outlive the
 * frames that may resume the sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace plat;

namespace {
class Host : public Component {
  PLAT_COMPONENT(Host)
};

class Late : public Component {
  PLAT_COMPONENT(Late)
 public:
  std::vector<std::string>* log = nullptr;
  void LateUpdate() override { log->push_back("late"); }
};

class CoroutineTest : public ::testing::Test {
 protected:
  // Time is static and outlives each fixture's engine, so it is reset here. The tests that expect
  // frame number 120 or 240 need the count to start afresh.
  void SetUp() override {
    Time::Reset();
    obj = engine.scene().CreateObject("Host");
    host = obj->AddComponent<Host>();
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
  }
  Engine engine;
  GameObject* obj = nullptr;
  Host* host = nullptr;
};

// Logs the frame number before and after the wait: one entry means still waiting, two means
// resumed, and the second entry tells in which frame.
Coroutine WaitSeconds(float s, std::vector<uint64_t>& frames) {
  frames.push_back(Time::frameCount());
  co_await WaitForSeconds(s);
  frames.push_back(Time::frameCount());
}

Coroutine WaitRealtime(float s, std::vector<uint64_t>& frames) {
  co_await WaitForSecondsRealtime(s);
  frames.push_back(Time::frameCount());
}

Coroutine Child(std::vector<int>& log) {
  log.push_back(2);
  co_await NextFrame{};
  log.push_back(3);
}

// The numbers give the expected order across both sequences: 1 here, 2 and 3 in Child, then 4 once
// Child has finished.
Coroutine Parent(std::vector<int>& log) {
  log.push_back(1);
  co_await Child(log);
  log.push_back(4);
}
}  // namespace

TEST_F(CoroutineTest, RunsToFirstWaitAtOnceThenResumesAfterTheWait) {
  std::vector<uint64_t> frames;
  host->StartCoroutine(WaitSeconds(1.0f, frames));
  ASSERT_EQ(frames.size(), 1u) << "runs up to the first wait immediately";
  // 119 frames of 1/120 s come to about 0.99 s, just short of the wait; the next frame completes
  // the second.
  RunFrames(119);
  EXPECT_EQ(frames.size(), 1u);
  RunFrames(1);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], 120u);
}

TEST_F(CoroutineTest, ScaledWaitStretchesUnderTimeScaleButRealtimeDoesNot) {
  Time::SetTimeScale(0.5f);
  std::vector<uint64_t> scaled, real;
  host->StartCoroutine(WaitSeconds(1.0f, scaled));
  host->StartCoroutine(WaitRealtime(1.0f, real));
  // At scale 0.5 each frame adds only 1/240 s of scaled time, so the scaled second takes 240
  // frames and the real one 120.
  RunFrames(240);
  ASSERT_EQ(real.size(), 1u);
  EXPECT_EQ(real[0], 120u);
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_EQ(scaled[1], 240u);
}

TEST_F(CoroutineTest, ZeroTimeScaleFreezesScaledWaits) {
  Time::SetTimeScale(0.0f);
  std::vector<uint64_t> scaled;
  host->StartCoroutine(WaitSeconds(0.1f, scaled));
  RunFrames(200);
  EXPECT_EQ(scaled.size(), 1u);
}

TEST_F(CoroutineTest, NestedSequenceRunsInsideItsParent) {
  std::vector<int> log;
  host->StartCoroutine(Parent(log));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  RunFrames(1);
  // One frame resumes the child, and the parent goes on in that same frame: finishing a nested
  // sequence costs no extra frame.
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CoroutineTest, DeactivatingTheObjectStopsItsSequencesButDisablingDoesNot) {
  std::vector<uint64_t> a, b;
  host->StartCoroutine(WaitSeconds(0.1f, a));
  host->SetEnabled(false);
  // 0.1 s is 12 frames, so 20 are enough for a running sequence to finish.
  RunFrames(20);
  EXPECT_EQ(a.size(), 2u) << "a disabled component's sequence still runs";
  host->SetEnabled(true);
  host->StartCoroutine(WaitSeconds(0.1f, b));
  obj->SetActive(false);
  // Active again before any frame runs, so a sequence that was merely paused would finish below.
  obj->SetActive(true);
  RunFrames(20);
  EXPECT_EQ(b.size(), 1u) << "deactivation stopped it";
}

TEST_F(CoroutineTest, DestroyedOwnerStopsSequence) {
  std::vector<uint64_t> a;
  host->StartCoroutine(WaitSeconds(0.1f, a));
  engine.scene().Destroy(obj);
  RunFrames(30);
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(Scheduler::Instance().RunningCount(), 0u);
}

TEST_F(CoroutineTest, StopByHandleAndWaitUntilCondition) {
  std::vector<uint64_t> a;
  CoroutineHandle h = host->StartCoroutine(WaitSeconds(0.1f, a));
  EXPECT_TRUE(Scheduler::Instance().IsRunning(h));
  host->StopCoroutine(h);
  EXPECT_FALSE(Scheduler::Instance().IsRunning(h));
  RunFrames(30);
  EXPECT_EQ(a.size(), 1u);

  bool flag = false;
  int resumed = 0;
  // State comes in as parameters, not captures: a coroutine lambda's captures live in the closure
  // object, not in the coroutine's own frame.
  auto waiter = [](bool& flag, int& resumed) -> Coroutine {
    co_await WaitUntil([&flag] { return flag; });
    ++resumed;
  };
  host->StartCoroutine(waiter(flag, resumed));
  RunFrames(5);
  EXPECT_EQ(resumed, 0);
  flag = true;
  RunFrames(1);
  EXPECT_EQ(resumed, 1);
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterLateUpdates) {
  std::vector<std::string> log;
  obj->AddComponent<Late>()->log = &log;
  auto eof = [](std::vector<std::string>& log) -> Coroutine {
    co_await WaitForEndOfFrame{};
    log.push_back("eof");
    co_await NextFrame{};
    log.push_back("next");
  };
  // Lets Late run its first frame, whose entry is then cleared, so that the log starts with the
  // sequence.
  RunFrames(1);
  log.clear();
  host->StartCoroutine(eof(log));
  RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));
  RunFrames(1);
  // A NextFrame wait begun at the end of a frame resumes in the following one, ahead of its late
  // updates.
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof", "next", "late"}));
}

TEST_F(CoroutineTest, InvokeAfterDelay) {
  int calls = 0;
  host->InvokeAfter(0.5f, [&] { ++calls; });
  RunFrames(59);
  EXPECT_EQ(calls, 0);
  RunFrames(1);
  EXPECT_EQ(calls, 1);
}
