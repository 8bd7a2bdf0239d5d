// The developer overlay's debug panel: present only in debug mode, its controls act on the next
// frame, and the level type it writes is what level creation reads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "flow/debug_input_field_script.h"
#include "flow/debug_panel.h"
#include "flow/m_ab.h"
#include "flow/m_debug.h"
#include "flow/player_record.h"
#include "platform/core/engine.h"
#include "platform/render/ui_draw_list.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_manager.h"
#include "platform/ui/debug_overlay.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Builds the smallest scene the debug panel needs and runs its requests against the real player
// record. The record outlasts a single test, so it is wiped both before and after each one, and no
// level number or variant leaks into the next test.
class DebugPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { record::Wipe(); }
  void TearDown() override {
    record::Wipe();
    plat::SceneManager::Reset();
  }

  // M_AB, M_Debug with its level type field, and the panel on the debug manager's object.
  DebugPanel* MakeScene(bool abDebug, bool debugDebug) { return MakeScene(engine, abDebug, debugDebug); }
  // Takes the engine as a parameter so that a test can build a scene of its own beside the
  // fixture's. The members field, label and debug are overwritten on each call and refer to the
  // scene built last.
  DebugPanel* MakeScene(plat::Engine& engine, bool abDebug, bool debugDebug) {
    plat::Scene& s = engine.scene();
    plat::GameObject* abObject = s.CreateDetached("M_AB");
    // The two debug flags belong to different managers and are set separately, so a test can try
    // each one alone.
    abObject->AddComponent<M_AB>()->IsDebug = abDebug;

    plat::GameObject* fieldObject = s.CreateDetached("DebugInputField");
    fieldObject->AddComponent<plat::RectTransform>();
    field = fieldObject->AddComponent<plat::InputField>();
    label = s.CreateDetached("CurrentlevelTypeDebugText", fieldObject)->AddComponent<plat::Text>();
    // The field writes into the same label that M_Debug reads the level type from, so no other
    // link between the two is needed.
    field->textComponent = plat::Ref<plat::Text>(label);
    field->contentType = plat::InputField::ContentType::IntegerNumber;

    plat::GameObject* debugObject = s.CreateDetached("M_Debug");
    debug = debugObject->AddComponent<M_Debug>();
    debug->IsDebug = debugDebug;
    debug->DebugInputField = fieldObject;
    debug->CurrentlevelTypeDebugText = label;
    DebugPanel* panel = debugObject->AddComponent<DebugPanel>();
    s.Attach(abObject);
    s.Attach(fieldObject);
    // The manager goes in last, when the field and label it refers to are already in the scene.
    s.Attach(debugObject);
    // One frame runs before the panel is returned, so tests see it after its start-up, with its
    // registration settled.
    engine.Frame(1.0f / 60);
    return panel;
  }

  plat::Engine engine;
  plat::InputField* field = nullptr;
  plat::Text* label = nullptr;
  M_Debug* debug = nullptr;
};

// Either flag alone is enough to register the panel; only with both off does it stay out.
TEST_F(DebugPanelTest, ThePanelExistsOnlyInDebugMode) {
  struct Case {
    bool abDebug, debugDebug, registered;
  };
  for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}, Case{true, true, true}}) {
    // The registry is shared by all engines, so the test compares with the count found beforehand
    // and does not assume zero.
    const int before = plat::DebugPanels::count();
    plat::Engine local;
    DebugPanel* panel = MakeScene(local, c.abDebug, c.debugDebug);
    EXPECT_EQ(panel->registered(), c.registered) << c.abDebug << c.debugDebug;
    EXPECT_EQ(plat::DebugPanels::count(), before + (c.registered ? 1 : 0));
    panel->gameObject()->scene()->Destroy(panel->gameObject());
    // The frame lets the destruction take effect before the count is read again.
    local.Frame(1.0f / 60);
    EXPECT_EQ(plat::DebugPanels::count(), before);  // gone with the scene object
  }
}

// Choosing only notes the request, and the next frame carries it out. The record starts at level
// 12 so that the return to 0 is visible, and the chosen variant has to survive that restart.
TEST_F(DebugPanelTest, ChoosingAVariantStartsOverWithItOnTheNextFrame) {
  DebugPanel* panel = MakeScene(true, false);
  record::SetLevelNumber(12);
  panel->ChooseVariant(static_cast<int>(AB::Shop));
  EXPECT_EQ(record::LevelNumber(), 12);  // nothing happens while the overlay draws
  engine.Frame(1.0f / 60);
  EXPECT_EQ(record::LevelNumber(), 0);
  EXPECT_EQ(record::DebugAB(), static_cast<int>(AB::Shop));
}

// Both values are set to something other than their defaults first, so the zeros afterwards prove
// the wipe. An empty record reports its level type as -1, not 0, because 0 is a valid type.
TEST_F(DebugPanelTest, ResetWipesTheRecordOnTheNextFrame) {
  DebugPanel* panel = MakeScene(false, true);
  record::SetLevelNumber(3);
  record::SetDebugAB(4);
  panel->RequestReset();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(record::LevelNumber(), 0);
  EXPECT_EQ(record::DebugAB(), 0);
  EXPECT_EQ(record::CurrentlevelType(), -1);
}

TEST_F(DebugPanelTest, TheLevelTypeGoesThroughTheInputField) {
  MakeScene(false, true);
  std::string changed;
  field->onValueChanged.Add([&](std::string s) { changed = std::move(s); });
  // A static call, so no panel pointer is needed. The text takes the field's own route: the change
  // event fires and the label is updated at once, without a frame.
  DebugPanel::SetLevelTypeText("7");
  EXPECT_EQ(field->text(), "7");
  EXPECT_EQ(changed, "7");
  EXPECT_EQ(label->text(), "7");
  EXPECT_EQ(debug->DebugLevelType(), 7);
  // Clearing the field removes the choice: an empty label reads as -1.
  DebugPanel::SetLevelTypeText("");
  EXPECT_EQ(debug->DebugLevelType(), -1);
}

TEST_F(DebugPanelTest, TheOverlayDrawsThePanel) {
  DebugPanel* panel = MakeScene(true, true);
  DebugPanel::SetLevelTypeText("2");
  plat::DebugOverlay overlay;
  plat::UiDrawList list;
  overlay.Frame(1.0f / 60, list);  // a new window sizes itself unseen in its first frame
  // Drops what the first frame drew, so the checks below see the second frame alone.
  list.Clear();
  overlay.Frame(1.0f / 60, list);
  EXPECT_FALSE(list.batches.empty());
  EXPECT_GT(list.vertices.size(), 100u);
  // Drawing writes nothing back: the label still holds what was typed.
  EXPECT_EQ(label->text(), "2");
  EXPECT_TRUE(panel->registered());
}

// The game scene's debug field is an input field whose content is the label level creation
// reads, and the panel sits on the debug manager.
TEST(DebugPanelScene, TheGameSceneWiresTheLevelTypeField) {
  std::ifstream in(std::string(PLIMTOR_CONTENT_DIR) + "/scenes/Game.json");
  ASSERT_TRUE(in.good());
  const nlohmann::json scene = nlohmann::json::parse(in);
  plat::Engine engine;
  plat::Resources::InstantiateScene(scene, "Game.json");
  M_Debug* debug = M_Debug::I();
  ASSERT_NE(debug, nullptr);
  plat::GameObject* fieldObject = debug->DebugInputField.get();
  ASSERT_NE(fieldObject, nullptr);
  auto* field = fieldObject->GetComponent<plat::InputField>();
  ASSERT_NE(field, nullptr);
  ASSERT_NE(fieldObject->GetComponent<DebugInputFieldScript>(), nullptr);
  // Both must be the very same label. If they differed, typing would still look right on screen
  // but level creation would read another text.
  EXPECT_EQ(field->textComponent.get(), debug->CurrentlevelTypeDebugText.get());
  EXPECT_NE(field->placeholder.get(), nullptr);
  // Checks the wiring end to end: text set on the field comes back as a level type from the
  // manager.
  field->SetText("5");
  EXPECT_EQ(debug->DebugLevelType(), 5);

  EXPECT_NE(debug->GetComponent<DebugPanel>(), nullptr);
}

}  // namespace
