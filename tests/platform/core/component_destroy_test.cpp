#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace plat {
namespace {

class Counter : public Component {
  PLAT_COMPONENT(Counter)
 public:
  int* updates = nullptr;
  void Update() override { ++*updates; }
};

// Destroying one component (not its object) must leave no dangling entry in the scene's lists:
// the frame after keeps updating the others and the count drops by one. (Run under ASan this
// caught a read of the freed component.)
TEST(ComponentDestroyTest, DestroyedComponentLeavesUpdateListsCleanly) {
  Time::Reset();
  Engine engine;
  GameObject* o = engine.scene().CreateObject("O");
  int keptUpdates = 0, goneUpdates = 0;
  auto* kept = o->AddComponent<Counter>();
  kept->updates = &keptUpdates;
  auto* gone = o->AddComponent<Counter>();
  gone->updates = &goneUpdates;
  engine.Frame(1.0f / 120);
  size_t before = engine.scene().liveComponentCount();
  Ref<Counter> goneRef(gone);
  engine.scene().Destroy(gone);
  engine.Frame(1.0f / 120);
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(engine.scene().liveComponentCount(), before - 1);
  int goneBefore = goneUpdates;
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 120);
  EXPECT_EQ(goneUpdates, goneBefore);
  EXPECT_EQ(keptUpdates, 5);
  EXPECT_EQ(o->components().size(), 1u);
}

}  // namespace
}  // namespace plat
