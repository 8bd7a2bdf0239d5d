/*
 * Drives a text field the way a window would: SDL events are queued, a frame delivers them, and
 * the field's text, focus and notices are checked afterwards. The fixture builds a box with a
 * label and a placeholder and records the change and end-of-edit notices in two lists, so tests
 * can check how often a notice came as well as what it said. Typed text needs a click on the field
 * first and a Frame() after it. Setting text from code and loading a field from scene data are
 * covered as well.
 */
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/handlers.h"
#include "platform/resources/resources.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

class InputFieldTest : public UiFixture {
 protected:
  // The base SetUp comes first because the objects below are added to what it prepares. Both texts
  // cover the whole box, so they are taken out of raycasts to leave presses to the field's own
  // image.
  void SetUp() override {
    UiFixture::SetUp();
    UiImage* box = AddImage("Field", nullptr, {400, 80}, {0, 0});
    label = AddRect("Text", box->gameObject(), {400, 80})->gameObject()->AddComponent<Text>();
    label->raycastTarget = false;
    hint = AddRect("Placeholder", box->gameObject(), {400, 80})->gameObject()->AddComponent<Text>();
    hint->raycastTarget = false;
    field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = Ref<Text>(label);
    field->placeholder = Ref<Graphic>(hint);
    field->onValueChanged.Add([this](std::string s) { changes.push_back(std::move(s)); });
    field->onEndEdit.Add([this](std::string s) { ends.push_back(std::move(s)); });
    Frame();
  }

  // Events for the next frame, through the same path the window's events take.
  void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // strncpy fills the rest of the buffer with zeros after a short string; text longer than SDL's
    // fixed buffer is cut, so keep typed samples short.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    input.Enqueue(e);
  }
  // Queues press and release together, so one Frame() sees the whole tap. The same event is
  // reused, which keeps the key code equal in both.
  void KeyTap(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    input.Enqueue(e);
    e.type = SDL_KEYUP;
    input.Enqueue(e);
  }
  // Tests read the focus straight after this, with no Frame() of their own.
  void Focus() { Click(CentreOf(field->GetComponent<RectTransform>())); }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusByClick) {
  Type("x");
  // The x is dropped, not kept for later: once focused, the field ends up with 123 and not x123.
  Frame();
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(field->isFocused());

  Focus();
  EXPECT_TRUE(field->isFocused());
  Type("12");
  Frame();
  Type("3");
  Frame();
  EXPECT_EQ(field->text(), "123");
  EXPECT_EQ(label->text(), "123");
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "123"}));
  EXPECT_FALSE(hint->enabled());
}

TEST_F(InputFieldTest, BackspaceDeletesOneCodePoint) {
  Focus();
  Type("a\xC3\xA9\xE6\x97\xA5");  // a, e acute, a CJK ideograph
  Frame();
  KeyTap(SDLK_BACKSPACE);
  Frame();
  // The text was 1 + 2 + 3 bytes long; removing a single byte would have left a broken sequence.
  EXPECT_EQ(field->text(), "a\xC3\xA9");
  KeyTap(SDLK_BACKSPACE);
  Frame();
  EXPECT_EQ(field->text(), "a");
  KeyTap(SDLK_BACKSPACE);
  Frame();
  KeyTap(SDLK_BACKSPACE);  // on an empty field: nothing happens, no notice
  Frame();
  EXPECT_EQ(field->text(), "");
  // One notice for the typed text and three for the deletions that changed something.
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_TRUE(hint->enabled());  // the placeholder is back
}

TEST_F(InputFieldTest, ReturnEndsEditingOnce) {
  Focus();
  // Text and Return are queued for the same frame, so the field must handle them in order for the
  // end notice to carry the 7.
  Type("7");
  KeyTap(SDLK_RETURN);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"7"}));
  Type("8");
  Frame();
  EXPECT_EQ(field->text(), "7");
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, PressElsewhereEndsEditing) {
  Focus();
  Type("4");
  Frame();
  // The field covers x 340 to 740 and y 920 to 1000 on the 1080 x 1920 screen, so this point is
  // well outside it.
  Click({50, 50});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"4"}));
  // Pressing the field again keeps it focused.
  Focus();
  Focus();
  EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, EscapeRestoresTheTextItHadWhenFocused) {
  field->SetText("5");
  Focus();
  Type("55");
  Frame();
  KeyTap(SDLK_ESCAPE);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "5");
  // Typing had made the text 555. The end notice carries the restored text, so a listener never
  // gets the abandoned one.
  EXPECT_EQ(ends, (std::vector<std::string>{"5"}));
}

TEST_F(InputFieldTest, NotInteractableOrDisabledTakesNoText) {
  field->SetInteractable(false);
  Focus();
  EXPECT_FALSE(field->isFocused());

  field->SetInteractable(true);
  Focus();
  field->gameObject()->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  // The single notice comes from switching the object off while it was focused; the refused click
  // before it ended nothing. No Frame() is needed for either.
  EXPECT_EQ(ends.size(), 1u);
}

// The limit counts code points, not bytes: two ideographs are kept, which take six bytes.
TEST_F(InputFieldTest, TypingStopsAtTheLimit) {
  field->characterLimit = 2;
  Focus();
  Type("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");  // three ideographs
  Frame();
  EXPECT_EQ(field->text(), "\xE6\x97\xA5\xE6\x9C\xAC");
}

// Listeners added in code and handlers named in data must agree: both hear only the change to 9,
// and a named handler gets the new text as its first argument. The label follows even a silent
// change.
TEST_F(InputFieldTest, SetTextNotifiesAndWithoutNotifyDoesNot) {
  std::vector<std::string> handled;
  HandlerRegistry::Register("InputFieldTest.Changed", [&](const HandlerCall& c) { handled.push_back(c.StringArg(0)); });
  field->onValueChangedHandlers = {"InputFieldTest.Changed"};
  field->SetTextWithoutNotify("3");
  EXPECT_EQ(label->text(), "3");
  EXPECT_TRUE(changes.empty());
  field->SetText("3");  // unchanged: no notice
  field->SetText("9");
  EXPECT_EQ(changes, (std::vector<std::string>{"9"}));
  EXPECT_EQ(handled, (std::vector<std::string>{"9"}));
}

// A limit of 0 means no limit; given and kept are UTF-8 bytes.
struct Accepting {
  InputField::ContentType type;
  int limit;
  const char* given;
  const char* kept;
};

TEST_F(InputFieldTest, KeepsOnlyWhatTheFieldAccepts) {
  // Bad bytes are dropped while the valid characters around them stay. The last literal is split
  // in two because a hex escape would otherwise swallow the 4 that follows it.
  const Accepting cases[] = {
      {InputField::ContentType::Standard, 0, "abc", "abc"},
      {InputField::ContentType::Standard, 3, "abcdef", "abc"},
      {InputField::ContentType::Standard, 2, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {InputField::ContentType::Standard, 0, "a\nb\tc\x7F", "abc"},
      {InputField::ContentType::Standard, 0, "a\xC3(b", "a(b"},        // cut-off sequence
      {InputField::ContentType::Standard, 0, "\xED\xA0\x80z", "z"},     // surrogate
      {InputField::ContentType::Standard, 0, "\xC0\xAFz", "z"},         // overlong slash
      {InputField::ContentType::Standard, 0, "\xF4\x90\x80\x80z", "z"}, // past U+10FFFF
      {InputField::ContentType::IntegerNumber, 0, "-12a3", "-123"},
      {InputField::ContentType::IntegerNumber, 0, "1-2", "12"},
      {InputField::ContentType::IntegerNumber, 0, "\xD9\xA3" "4", "4"},  // other digits are not ours
  };
  for (const Accepting& c : cases) {
    field->contentType = c.type;
    field->characterLimit = c.limit;
    // Empties the field silently before each case. The first two cases both end as abc, so without
    // this the second could pass on the text left by the first.
    field->SetTextWithoutNotify("");
    field->SetText(c.given);
    EXPECT_EQ(field->text(), c.kept) << c.given;
  }
}

TEST_F(InputFieldTest, IntegerFieldTakesTheMinusOnlyFirst) {
  field->contentType = InputField::ContentType::IntegerNumber;
  Focus();
  Type("-");
  Frame();
  // The minus is refused because one is already there, and the x because it is no digit; only the
  // 1 gets in.
  Type("-1x");
  Frame();
  EXPECT_EQ(field->text(), "-1");
}

TEST(InputFieldTemplate, FieldsLoadFromSceneData) {
  Engine engine;
  nlohmann::json node = nlohmann::json::parse(R"({
    "name": "Field",
    "components": [
      {"type": "RectTransform"},
      {"type": "UiImage"},
      {"type": "InputField", "text": "12345", "textComponent": "Text", "placeholder": "Placeholder",
       "characterLimit": 3, "contentType": 1, "onEndEdit": ["Some.Handler"]}
    ],
    "children": [
      {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Placeholder", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Type"}]}
    ]
  })");
  // The component names its label and placeholder by child name, and those children come later in
  // the data, so the references can only be checked once the whole node is built.
  GameObject* o = Resources::InstantiateNode(node, "test", nullptr);
  ASSERT_NE(o, nullptr);
  auto* field = o->GetComponent<InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "123");  // held to its limit from the start
  EXPECT_EQ(field->contentType, InputField::ContentType::IntegerNumber);
  EXPECT_EQ(field->onEndEditHandlers, (std::vector<std::string>{"Some.Handler"}));
  ASSERT_NE(field->textComponent.get(), nullptr);
  EXPECT_EQ(field->textComponent->text(), "123");
  ASSERT_NE(field->placeholder.get(), nullptr);
  EXPECT_FALSE(field->placeholder->enabled());
}

}  // namespace
