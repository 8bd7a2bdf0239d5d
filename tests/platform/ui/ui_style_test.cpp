// The palette's colour names and the type scale's sizes, as templates use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/named_colors.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui_fixture.h"

using namespace plat;
using plat::test::UiFixture;

namespace {

// Loads a small style file before each test and clears the loaded style afterwards, since it is
// shared by the whole process and would otherwise reach the next test.
class UiStyleTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    path = std::filesystem::temp_directory_path() / ("style_" + std::to_string(::getpid()) + ".json");
    Write(R"({"palette": {"main": "#2dc653", "panel": "#1b1f3a80"}, "type": {"title": 120, "body": 44}})");
    ASSERT_TRUE(UiStyle::Load(path.string()));
  }
  void TearDown() override {
    UiStyle::Clear();
    std::filesystem::remove(path);
    UiFixture::TearDown();
  }
  // The stream is a temporary, so it is flushed and closed by the end of the statement, and a Load
  // that follows reads the whole text.
  void Write(const std::string& text) { std::ofstream(path) << text; }
  std::filesystem::path path;
};

struct ColourCase {
  const char* reference;
  bool resolves;
  Color expected;
};

TEST_F(UiStyleTest, ColourReferencesResolveWithAnOptionalOpacity) {
  const Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
  // The number after the slash is a percentage, so /40 gives alpha 0.4, while 101 is out of range
  // and refused. A refused reference must leave the output as it was, which is why those rows
  // expect the untouched colour.
  const ColourCase cases[] = {
      {"@main", true, Color(0x2d / 255.0f, 0xc6 / 255.0f, 0x53 / 255.0f, 1)},
      {"@main/40", true, Color(0x2d / 255.0f, 0xc6 / 255.0f, 0x53 / 255.0f, 0.4f)},
      {"@panel", true, Color(0x1b / 255.0f, 0x1f / 255.0f, 0x3a / 255.0f, 0x80 / 255.0f)},  // its own alpha
      {"@panel/0", true, Color(0x1b / 255.0f, 0x1f / 255.0f, 0x3a / 255.0f, 0)},
      {"@nope", false, untouched},
      {"@main/101", false, untouched},
      {"@main/", false, untouched},
      {"@main/4x", false, untouched},
      {"main", false, untouched},
      {"@", false, untouched},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.reference);
    Color out = untouched;
    EXPECT_EQ(NamedColors::Resolve(c.reference, out), c.resolves);
    EXPECT_NEAR(out.r, c.expected.r, 1e-4f);
    EXPECT_NEAR(out.a, c.expected.a, 1e-4f);
  }
}

TEST_F(UiStyleTest, ATemplateColourByNameLoadsAndAnUnknownOneKeepsTheDefaultWithAWarning) {
  FieldContext ctx;
  Color c = Color::White();
  FieldCodec<Color>::Load(c, Json("@main/50"), ctx);
  EXPECT_NEAR(c.g, 0xc6 / 255.0f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  // Emptied here so that the single entry counted below comes from the misspelt name.
  Log::ClearEntries();
  Color kept = Color::White();
  FieldCodec<Color>::Load(kept, Json("@mian"), ctx);
  EXPECT_EQ(kept, Color::White());
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_NE(Log::Entries()[0].message.find("Unknown palette colour"), std::string::npos);
}

TEST_F(UiStyleTest, ALabelTakesItsSizeFromItsStyleAsItWakes) {
  GameObject* o = AddRect("Title", nullptr, {800, 200})->gameObject();
  auto* fitted = o->AddComponent<Text>();
  // Awake is what looks the style name up, so the name and bestFit are set before it is called.
  fitted->textStyle = "title";
  fitted->bestFit = true;
  fitted->Awake();
  EXPECT_EQ(fitted->fontSize, 120);
  EXPECT_EQ(fitted->maxSize, 120);  // fitting shrinks from the style's size, never grows past it

  Log::ClearEntries();
  auto* typo = AddRect("Caption", nullptr, {400, 60})->gameObject()->AddComponent<Text>();
  typo->fontSize = 30;
  typo->textStyle = "bodyy";
  typo->Awake();
  EXPECT_EQ(typo->fontSize, 30);
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_NE(Log::Entries()[0].message.find("Unknown text style"), std::string::npos);
}

TEST_F(UiStyleTest, ABrokenStyleFileKeepsTheStyleThereWas) {
  Write("{\"palette\": ");
  EXPECT_FALSE(UiStyle::Load(path.string()));
  // The text parses, but its black main must not be taken either: the green checked at the end is
  // still 0xc6 / 255, about 0.776, not 0.
  Write(R"({"palette": {"main": "#000000"}})");  // no type scale
  EXPECT_FALSE(UiStyle::Load(path.string()));
  EXPECT_EQ(UiStyle::FontSize("title"), 120);
  Color c;
  ASSERT_TRUE(NamedColors::Resolve("@main", c));
  EXPECT_NEAR(c.g, 0xc6 / 255.0f, 1e-4f);
}

}  // namespace
