// Without the main font, texts are drawn with the fallback fonts instead of not at all.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/font_library.h"

namespace {
using plat::FontLibrary;

TEST(FontFallback, AMissingMainFontGivesWayToTheFallbackFonts) {
  plat::Log::SetEcho(false);
  FontLibrary& fonts = FontLibrary::Instance();
  fonts.SetFontPaths("/nonexistent/Main.ttf", FontLibrary::kFallbackFontPath);
  EXPECT_TRUE(fonts.EnsureLoaded());
  for (char32_t c : {U'A', U'z', U'7', U'関'}) {
    EXPECT_GE(fonts.FaceFor(c), 0) << uint32_t(c);
    EXPECT_GT(fonts.Glyph(c, 24).width, 0) << uint32_t(c);
  }
  EXPECT_GT(fonts.LineHeight(24), 0);
  fonts.SetFontPaths("/nonexistent/Main.ttf", "/nonexistent/Fallback.ttf");
  // The Korean font alone still draws what it has.
  EXPECT_GE(fonts.FaceFor(U'한'), 0);
  fonts.SetFontPaths(FontLibrary::kMainFontPath, FontLibrary::kFallbackFontPath);
  plat::Log::SetEcho(true);
}

}  // namespace
