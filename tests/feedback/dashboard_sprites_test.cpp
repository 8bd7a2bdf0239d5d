// The dashboard's generated disc and ring reach the graphics card whole.
#include <gtest/gtest.h>

#include "feedback/dashboard_sprites.h"
#include "platform/render/image.h"
#include "platform/ui/sprite.h"

namespace {

bool HasInk(const plat::Image& image) {
  for (size_t i = 3; i < image.pixels.size(); i += 4)
    if (image.pixels[i] != 0) return true;
  return false;
}

// A picture that still counts as blank but for some bands is uploaded as those bands only: one
// drawn without saying so would reach the card empty (the speedometer lost its ring that way).
TEST(DashboardSprites, TheDrawnDiscAndRingAreNotTakenForBlankPictures) {
  RegisterDashboardSprites();
  for (const char* name : {"DashboardDisc", "DashboardRing"}) {
    plat::SpriteRef sprite = plat::SpriteLibrary::Find(name);
    ASSERT_TRUE(sprite && sprite->image) << name;
    ASSERT_TRUE(HasInk(*sprite->image)) << name;
    int top = 0, bottom = 0;
    const bool mostlyBlank = sprite->image->RowsWrittenSinceBlank(top, bottom);
    EXPECT_TRUE(!mostlyBlank || (top == 0 && bottom == sprite->image->height)) << name;
  }
}

}  // namespace
