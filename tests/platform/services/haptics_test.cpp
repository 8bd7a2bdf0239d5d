#include "platform/services/haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(HapticsTest, CallsAreRecordedInOrderWithoutAController) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  Haptics haptics;
  haptics.Initialise();
  EXPECT_TRUE(haptics.IsInitialised());
  haptics.Pop();
  haptics.Vibrate(20);
  haptics.Vibrate(0);
  EXPECT_EQ(haptics.Calls(), nlohmann::json::parse(
                                 R"([{"kind":"pop"},{"kind":"vibrate","ms":20},)"
                                 R"({"kind":"vibrate","ms":0}])"));
  haptics.ClearCalls();
  EXPECT_TRUE(haptics.Calls().empty());
}

// With the controller subsystem up but nothing plugged in, calls still only record.
TEST(HapticsTest, RunningControllerSubsystemWithNoControllerIsHarmless) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  {
    Haptics haptics;
    haptics.Vibrate(50);
    haptics.Pop();
    EXPECT_EQ(haptics.Calls().size(), 2u);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Haptics after;
  after.Vibrate(30);  // SDL gone again: no stale handle is touched
  EXPECT_EQ(after.Calls().size(), 1u);
}

}  // namespace
}  // namespace plat
