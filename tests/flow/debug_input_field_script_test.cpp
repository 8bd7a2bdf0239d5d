// The debug input field's labels: readable while the field is edited, invisible otherwise.
#include <gtest/gtest.h>

#include "flow/debug_input_field_script.h"
#include "platform/core/engine.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
const plat::Color kEditing{0, 0, 0, 1};
// White with zero alpha: the label stays active and keeps its text but cannot be seen.
const plat::Color kIdle{1, 1, 1, 0};

// The field and its labels are wired while detached, so the script meets a complete object once it
// is attached. Each change of the field's state is followed by a frame before the colours are
// read, because the script is given that frame to react.
TEST(DebugInputFieldScript, LabelsAreBlackOnlyWhileTheFieldTakesInput) {
  plat::Engine engine;
  plat::Scene& s = engine.scene();
  plat::GameObject* o = s.CreateDetached("DebugInputField");
  o->AddComponent<plat::RectTransform>();
  auto* field = o->AddComponent<plat::InputField>();
  auto* content = s.CreateDetached("CurrentlevelTypeDebugText", o)->AddComponent<plat::Text>();
  auto* hint = s.CreateDetached("Placeholder", o)->AddComponent<plat::Text>();
  field->textComponent = plat::Ref<plat::Text>(content);
  // The placeholder is held as a Graphic, not as a Text, yet it has to change colour together with
  // the content.
  field->placeholder = plat::Ref<plat::Graphic>(hint);
  o->AddComponent<DebugInputFieldScript>();
  s.Attach(o);

  engine.Frame(1.0f / 60);
  EXPECT_EQ(content->color, kIdle);
  EXPECT_EQ(hint->color, kIdle);

  field->ActivateInputField();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(content->color, kEditing);
  EXPECT_EQ(hint->color, kEditing);

  field->DeactivateInputField();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(content->color, kIdle);
}

// A missing InputField counts as not being edited: the script must cope without one and still give
// the label the idle colour.
TEST(DebugInputFieldScript, WithoutAFieldTheLabelsStayHidden) {
  plat::Engine engine;
  plat::Scene& s = engine.scene();
  plat::GameObject* o = s.CreateDetached("DebugInputField");
  auto* label = s.CreateDetached("Label", o)->AddComponent<plat::Text>();
  o->AddComponent<DebugInputFieldScript>();
  s.Attach(o);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(label->color, kIdle);
}
}  // namespace
