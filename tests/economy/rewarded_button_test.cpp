// A video button greys and switches off within 20 frames of the video going away, and comes back
// within 20 frames of one being ready; the layout switches pick their children.
#include "economy/rewarded_offers.h"

#include "economy_fixture.h"
#include "platform/services/ads_service.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"

namespace {
class RewardedButtonTest : public EconomyTest {
 protected:
  // The ads service is shared by the whole process, so a test that ended without a video must not
  // leave it that way for the next one.
  ~RewardedButtonTest() override { plat::AdsService::Instance().ApplySettings({{"rewarded_available", true}}); }
  void Ready(bool ready) { plat::AdsService::Instance().ApplySettings({{"rewarded_available", ready}}); }
};
}  // namespace

TEST_F(RewardedButtonTest, AVideoButtonFollowsTheVideosAvailabilityWithin20Frames) {
  Ready(true);
  plat::GameObject* o = Object("VideoButton");
  auto* image = o->AddComponent<plat::UiImage>();
  image->color = {0.1f, 0.5f, 0.9f, 1};
  auto* button = o->AddComponent<plat::Button>();
  o->AddComponent<RewardedButtonControl>();
  // More than the 20 frames the control may take, so it has looked at the availability at least
  // once.
  Frames(25);
  EXPECT_TRUE(button->interactable);

  Ready(false);
  Frames(20);
  EXPECT_FALSE(button->interactable);
  // Red starts at 0.1 and blue at 0.9, so they can be equal only if the colour was changed.
  EXPECT_FLOAT_EQ(image->color.r, image->color.b) << "greyed";

  Ready(true);
  Frames(20);
  EXPECT_TRUE(button->interactable);
  // The control has to remember the colour from before greying, as grey alone could not give 0.9
  // back.
  EXPECT_FLOAT_EQ(image->color.b, 0.9f) << "its own look again";
}

TEST_F(RewardedButtonTest, ShopSwitchesShowTheirChildren) {
  plat::GameObject* a = Object("ShopA");
  plat::GameObject* b = Object("ShopB");
  // Both shops start with the opposite of the expected children active, so the checks fail if a
  // switch does nothing.
  for (int i = 0; i < 3; ++i) Object("A" + std::to_string(i), a)->SetActive(i != 0);
  for (int i = 0; i < 2; ++i) Object("B" + std::to_string(i), b)->SetActive(i == 0);
  a->AddComponent<AB_Shop_Control>();
  b->AddComponent<ShopABControl>();
  Frames(2);
  EXPECT_TRUE(a->children()[0]->activeSelf());
  EXPECT_FALSE(a->children()[1]->activeSelf());
  EXPECT_FALSE(a->children()[2]->activeSelf());
  EXPECT_FALSE(b->children()[0]->activeSelf());
  EXPECT_TRUE(b->children()[1]->activeSelf());
}
