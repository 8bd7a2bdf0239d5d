// World things that stand in the view like labels go with them while a screen covers the view,
// coins that arrive meanwhile included, and come back with them.
#include <gtest/gtest.h>

#include "flow/hide_under_cover.h"
#include "flow/world_label_cover.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace {

TEST(HideUnderCover, HiddenWhileAScreenCoversAndBackAfter) {
  plat::Engine engine;
  plat::GameObject* pile = engine.scene().CreateObject("Pile");
  pile->AddComponent<HideUnderCover>();
  auto* first = engine.scene().CreateObject("Coin", pile)->AddComponent<plat::MeshRenderer>();
  plat::GameObject* screen = engine.scene().CreateObject("Screen");
  screen->SetActive(false);
  screen->AddComponent<WorldLabelCover>();
  engine.Frame(0.02f);
  EXPECT_TRUE(first->enabled());

  screen->SetActive(true);
  engine.Frame(0.02f);
  EXPECT_FALSE(first->enabled());
  auto* late = engine.scene().CreateObject("Coin", pile)->AddComponent<plat::MeshRenderer>();
  engine.Frame(0.02f);
  EXPECT_FALSE(late->enabled()) << "a coin that flew in under the screen showed through it";

  screen->SetActive(false);
  engine.Frame(0.02f);
  EXPECT_TRUE(first->enabled());
  EXPECT_TRUE(late->enabled());
}

}  // namespace
