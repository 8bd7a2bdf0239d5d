/*
 * Checks how M_Debug turns the debug label's text into a level type, and which debug objects it
 * shows. Each test wires a detached manager by hand and then attaches it, since attaching is what
 * makes it apply its debug flag.
 */
#include <gtest/gtest.h>

#include "flow/m_debug.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

TEST(DebugLevelType, OnlyADigitFromZeroToNineCounts) {
  plat::Engine engine;
  plat::Scene& s = engine.scene();
  plat::GameObject* field = s.CreateDetached("CurrentlevelTypeDebugText");
  plat::Text* text = field->AddComponent<plat::Text>();
  plat::GameObject* o = s.CreateDetached("M_Debug");
  M_Debug* debug = o->AddComponent<M_Debug>();
  debug->CurrentlevelTypeDebugText = text;
  s.Attach(field);
  s.Attach(o);
  struct Case {
    const char* typed;
    int expected;
  };
  // The text must be exactly one digit. "10" and "3x" are not cut down to their first character, "
  // 3" is not trimmed, and everything refused gives -1.
  const Case cases[] = {{"0", 0}, {"9", 9}, {"3", 3}, {"10", -1}, {"-1", -1}, {"", -1}, {"a", -1}, {" 3", -1}, {"3x", -1}};
  for (const Case& c : cases) {
    text->SetText(c.typed);
    EXPECT_EQ(debug->DebugLevelType(), c.expected) << '"' << c.typed << '"';
  }
}

TEST(DebugLevelType, DebugReadoutsShowOnlyInDebugMode) {
  for (bool debugMode : {false, true}) {
    plat::Engine engine;
    plat::Scene& s = engine.scene();
    plat::GameObject* accel = s.CreateDetached("DebugAccelerationText");
    plat::Text* accelText = accel->AddComponent<plat::Text>();
    plat::GameObject* input = s.CreateDetached("DebugInputField");
    input->SetActive(false);
    plat::GameObject* o = s.CreateDetached("M_Debug");
    M_Debug* debug = o->AddComponent<M_Debug>();
    debug->IsDebug = debugMode;
    debug->DebugAccelerationText = accelText;
    debug->DebugInputField = input;
    s.Attach(accel);
    s.Attach(input);
    s.Attach(o);
    EXPECT_EQ(accel->activeSelf(), debugMode);
    // The input field starts inactive, and the manager switches it on in both modes; only the
    // acceleration readout follows the flag.
    EXPECT_TRUE(input->activeSelf());
  }
}
