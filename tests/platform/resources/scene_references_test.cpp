// A scene's objects may refer to any top-level object of the scene, also to ones that come later.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/resources/resources.h"

namespace {
// Holds one object reference, which the scene JSON gives as a path string.
class Pointer : public plat::Component {
  PLAT_COMPONENT(Pointer)
 public:
  plat::Ref<plat::GameObject> target;
  void Fields(plat::FieldVisitor& f) override { f("target", target); }
};
PLAT_REGISTER_COMPONENT(Pointer);
}  // namespace

TEST(SceneReferences, PathsStartAtTheSceneRootAndMayNameLaterObjects) {
  plat::Engine engine;
  // A refers to B/Child, which comes later in the list, and C refers to A, which comes earlier.
  // A's reference cannot be resolved while A is being built, since B does not exist yet.
  nlohmann::json scene = {
      {"name", "S"},
      {"children",
       {{{"name", "A"}, {"components", {{{"type", "Pointer"}, {"target", "B/Child"}}}}},
        {{"name", "B"}, {"children", {{{"name", "Child"}}}}},
        {{"name", "C"}, {"components", {{{"type", "Pointer"}, {"target", "A"}}}}}}}};
  auto roots = plat::Resources::InstantiateScene(scene, "test");
  // The roots come back in the order of the children list. The outer "S" becomes no object of its
  // own, hence 3 and not 4.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->GetComponent<Pointer>()->target.get(), roots[1]->FindChild("Child"));
  EXPECT_EQ(roots[2]->GetComponent<Pointer>()->target.get(), roots[0]);
  EXPECT_EQ(engine.scene().roots().size(), 3u);
}
