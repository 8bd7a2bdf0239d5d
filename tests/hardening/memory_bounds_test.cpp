// What a long session accumulates stays bounded: the records kept for the state dump and the
// surface lookup of road objects that are long destroyed.
#include "../vehicle_sim/vehicle_fixture.h"
#include "platform/core/bounded_history.h"
#include "platform/services/ads_service.h"
#include "platform/services/analytics.h"
#include "vehicle/ground_detection.h"

namespace {
using plat::kKeptRecords;

// The 500 extra banners and the rewarded call make 501 records too many, so 501 are dropped, and
// the newest stays last. The service is shared by the process, hence the resets at both ends.
TEST(RecordBounds, AdvertisingCallsKeepTheRecentOnesAndCountTheRest) {
  auto& ads = plat::AdsService::Instance();
  ads.Reset();
  for (size_t i = 0; i < kKeptRecords + 500; ++i) ads.ShowBanner();
  ads.ShowRewarded([](bool) {});
  EXPECT_EQ(ads.Calls().size(), kKeptRecords);
  EXPECT_EQ(ads.DroppedCalls(), 501u);
  EXPECT_EQ(ads.Calls().back()["call"], "show_rewarded");
  // No presenter is set in this test, and the video counts as watched by the time the call
  // returns.
  EXPECT_EQ(ads.Calls().back()["watched"], true);
  ads.Reset();
}

// A presenter that keeps the video open until the test closes it.
class HeldPresenter : public plat::AdPresenter {
 public:
  // Only the rewarded callback is held back; the other two finish at once, so they cannot stall a
  // test.
  void PresentRewarded(std::function<void(bool)> finish) override { finishRewarded = std::move(finish); }
  void PresentInterstitial(std::function<void()> finish) override { finish(); }
  void PresentConsentSettings(std::function<void()> finish) override { finish(); }
  std::function<void(bool)> finishRewarded;
};

TEST(RecordBounds, AVideoWhoseRecordWasLetGoStillRewards) {
  auto& ads = plat::AdsService::Instance();
  ads.Reset();
  HeldPresenter presenter;
  ads.SetPresenter(&presenter);
  bool rewarded = false;
  ads.ShowRewarded([&](bool watched) { rewarded = watched; });
  // More banners than the history holds push out the record of the video that is still open, so
  // the reward cannot depend on finding it.
  for (size_t i = 0; i < kKeptRecords + 10; ++i) ads.ShowBanner();
  ASSERT_TRUE(presenter.finishRewarded);
  presenter.finishRewarded(true);
  // The reward is checked only after an update, so it may arrive in the finish callback or in the
  // update that follows.
  ads.Update(1.0);
  EXPECT_TRUE(rewarded);
  EXPECT_EQ(ads.Calls().size(), kKeptRecords);
  // The presenter lives on this test's stack and the service outlives it, so it is detached before
  // it goes out of scope.
  ads.SetPresenter(nullptr);
  ads.Reset();
}

TEST(RecordBounds, AnalyticsEventsAndLogLinesStayBounded) {
  plat::Analytics analytics;
  for (size_t i = 0; i < kKeptRecords + 20; ++i) analytics.AddProgressionEvent(plat::ProgressionStatus::Start, "L", "S");
  EXPECT_EQ(analytics.Events().size(), kKeptRecords);
  EXPECT_EQ(analytics.DroppedEvents(), 20u);

  plat::Log::SetEcho(false);
  plat::Log::ClearEntries();
  for (size_t i = 0; i < kKeptRecords + 7; ++i) plat::Log::Warning("line " + std::to_string(i));
  EXPECT_EQ(plat::Log::Entries().size(), kKeptRecords);
  EXPECT_EQ(plat::Log::DroppedEntries(), 7u);
  EXPECT_EQ(plat::Log::Entries().back().message, "line " + std::to_string(kKeptRecords + 6));
  plat::Log::ClearEntries();
  plat::Log::SetEcho(true);
}

class GroundLookupBounds : public vehicle_testing::VehicleTest {};

TEST_F(GroundLookupBounds, DestroyedRoadObjectsLeaveTheLookup) {
  GroundDetection* detection = Detection();
  plat::GameObject* kept = engine.scene().CreateObject("KeptRoad");
  GroundDetection::GetGroundEntity(kept);
  // Level after level: a road's objects are looked up while driving, then torn down.
  for (int level = 0; level < 50; ++level) {
    std::vector<plat::GameObject*> road;
    for (int i = 0; i < 100; ++i) road.push_back(engine.scene().CreateObject("Piece"));
    for (plat::GameObject* o : road) GroundDetection::GetGroundEntity(o);
    for (plat::GameObject* o : road) engine.scene().Destroy(o);
    // One step runs after each teardown, so destroyed pieces are dealt with between levels, as in
    // play.
    Steps(1);
  }
  // 5000 pieces were looked up in all. A limit of 600 leaves room for a few levels of stale
  // entries, so cleanup need not be immediate, but it must not drop the road object that still
  // exists.
  EXPECT_LT(detection->GroundsDictionary.size(), 600u);
  EXPECT_EQ(detection->GroundsDictionary.count(kept), 1u);
}

}  // namespace
