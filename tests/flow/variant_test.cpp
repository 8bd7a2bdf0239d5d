// The variant manager's debug mode and the variant-dependent control, on small scenes.
#include <gtest/gtest.h>

#include "flow/current_ab_on_off_control.h"
#include "flow/m_ab.h"
#include "flow/player_record.h"
#include "platform/core/engine.h"
#include "platform/services/ads_service.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/rect_transform.h"

namespace {
// Puts an M_AB into a small scene, in or out of debug mode, and checks which variant it takes and
// what depends on it. The record and the advertising service are shared by the whole process, so
// both are reset around each test. A test first prepares the stored values, then calls
// MakeManager, and runs a frame where the result is settled only after the start.
class VariantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record::Wipe();
    plat::AdsService::Instance().Reset();
  }
  void TearDown() override {
    record::Wipe();
    plat::AdsService::Instance().ApplySettings({{"cohort", ""}, {"running_tests", nlohmann::json::array()}});
  }
  // M_AB with a debug panel holding its list; added to the scene as a whole.
  M_AB* MakeManager(bool debug) {
    plat::Scene& s = engine.scene();
    panel = s.CreateDetached("DebugPanel");
    panel->AddComponent<plat::RectTransform>();
    list = s.CreateDetached("ABChangeDropdown", panel)->AddComponent<plat::Dropdown>();
    list->gameObject()->AddComponent<plat::RectTransform>();
    plat::GameObject* o = s.CreateDetached("M_AB");
    M_AB* ab = o->AddComponent<M_AB>();
    // The mode and the list are set before the object is attached, because the variant, the
    // options and the panel's state are already checked right after the attach.
    ab->IsDebug = debug;
    ab->ABChangeDropdown = list;
    s.Attach(panel);
    s.Attach(o);
    return ab;
  }
  plat::Engine engine;
  plat::GameObject* panel = nullptr;
  plat::Dropdown* list = nullptr;
};
}  // namespace

TEST_F(VariantTest, DebugModeTakesTheVariantFromTheDebugListAndStoresNothing) {
  record::SetDebugAB(11);
  // The service offers a running cohort on purpose: the missing user variant below shows that
  // debug mode does not take it.
  plat::AdsService::Instance().ApplySettings({{"cohort", "Shop"}, {"running_tests", {"Shop"}}});
  M_AB* ab = MakeManager(true);
  EXPECT_EQ(ab->CurrentAB, AB::RepairRV);
  EXPECT_EQ(list->options.size(), 19u);
  EXPECT_EQ(list->options[17], "CarUpgrade");
  EXPECT_EQ(list->value(), 11);
  EXPECT_TRUE(panel->activeSelf());
  engine.Frame(1.0f / 120);
  EXPECT_EQ(ab->ABList.size(), 19u);
  EXPECT_FALSE(record::HasUserAB());
  EXPECT_EQ(ab->CurrentAB, AB::RepairRV);
  // -1 stands for conditions that were not set. Outside debug mode the same field reads 30.
  EXPECT_EQ(plat::AdsService::Instance().Conditions().betweenSec, -1);  // not set in debug mode
}

TEST_F(VariantTest, WithoutDebugModeThePanelIsHiddenAndTheStoredVariantWins) {
  record::SetUserAB(16);
  M_AB* ab = MakeManager(false);
  EXPECT_FALSE(panel->activeSelf());
  engine.Frame(1.0f / 120);
  EXPECT_EQ(ab->CurrentAB, AB::Shop);
  EXPECT_TRUE(M_AB::IsFeatureOn(AB::Shop));
  // With Shop in force CarUpgrade also counts as on, so IsFeatureOn is more than a comparison with
  // the current variant.
  EXPECT_TRUE(M_AB::IsFeatureOn(AB::CarUpgrade));
  EXPECT_FALSE(M_AB::IsFeatureOn(AB::BonusLevel));
  EXPECT_EQ(plat::AdsService::Instance().Conditions().betweenSec, 30);
}

TEST_F(VariantTest, AStoredValueOutsideTheVariantsReadsAsControl) {
  record::SetUserAB(77);
  M_AB* ab = MakeManager(false);
  // Shop is put in first so that Control can only come from the frame that follows, not from a
  // value the field already had.
  ab->CurrentAB = AB::Shop;
  engine.Frame(1.0f / 120);
  EXPECT_EQ(ab->CurrentAB, AB::Control);
}

TEST_F(VariantTest, TheOnOffControlHidesItselfForTheVariantInForce) {
  record::SetUserAB(static_cast<int>(AB::Shop));
  MakeManager(false);
  // The manager needs this frame to take over the stored variant before the controls are attached
  // and compare themselves with it.
  engine.Frame(1.0f / 120);
  plat::Scene& s = engine.scene();
  plat::GameObject* same = s.CreateDetached("ShopOnly");
  // The choice is set before the attach, since the control acts on it at once: no frame runs
  // before the checks.
  same->AddComponent<CurrentABOnOffControl>()->SelectedAB = AB::Shop;
  plat::GameObject* other = s.CreateDetached("BonusOnly");
  other->AddComponent<CurrentABOnOffControl>()->SelectedAB = AB::BonusLevel;
  s.Attach(same);
  s.Attach(other);
  EXPECT_FALSE(same->activeSelf());
  EXPECT_TRUE(other->activeSelf());
}
