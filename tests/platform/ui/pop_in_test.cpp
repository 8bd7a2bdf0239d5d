// A shown panel grows in with an overshoot and settles at its own size; hidden mid-way it is
// back at its size, and shown again it plays once more from the start.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/tween_manager.h"
#include "platform/ui/pop_in.h"
#include "ui_fixture.h"

using namespace plat;

namespace {

class PopInTest : public plat::test::UiFixture {
 protected:
  void TearDown() override {
    Tweens().Clear();
    UiFixture::TearDown();
  }
  // Runs the tweens for `seconds` of unscaled time in small steps; returns the largest x scale.
  static float Play(Transform& t, float seconds) {
    float largest = 0;
    for (float left = seconds; left > 1e-6f; left -= 0.01f) {
      Tweens().Update(0, 0.01f);  // game time stopped: the entrance still plays
      largest = std::max(largest, t.localScale().x);
    }
    return largest;
  }
};

TEST_F(PopInTest, GrowsPastItsSizeAndSettlesThereEvenWithTheGameClockStopped) {
  GameObject* panel = AddRect("Panel", nullptr, {400, 300})->gameObject();
  panel->transform().SetLocalScale(Vec3(2));
  panel->SetActive(false);
  auto* pop = panel->AddComponent<PopIn>();
  pop->from = 0.5f;
  panel->SetActive(true);
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4f);  // half of its own 2
  const float largest = Play(panel->transform(), pop->duration + 0.05f);
  EXPECT_GT(largest, 2.02f);
  EXPECT_NEAR(panel->transform().localScale().x, 2.0f, 1e-4f);
}

TEST_F(PopInTest, HiddenMidWayItIsBackAtItsSizeAndReplaysWhenShownAgain) {
  GameObject* button = AddRect("Button", nullptr, {200, 100})->gameObject();
  auto* pop = button->AddComponent<PopIn>();
  Play(button->transform(), pop->duration * 0.3f);
  button->SetActive(false);
  EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-4f);
  Play(button->transform(), 1);  // nothing left running moves it
  EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-4f);
  button->SetActive(true);
  EXPECT_NEAR(button->transform().localScale().x, pop->from, 1e-4f);
}

}  // namespace
