/*
 * Builds small object trees in a scene and checks how local and world poses convert into each
 * other, including after reparenting and LookAt. No frame is ever run, so each pose must be right
 * as soon as it is read after a set. Two further groups need no scene: events whose listeners
 * remove each other or throw, and the seeded random generator.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/math/rotation.h"

using namespace plat;

namespace {
// Compares by component with a tolerance, since rotations by sines and cosines leave small float
// errors.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this reference is
  // taken from it.
  Scene& scene = engine.scene();
};
}  // namespace

TEST_F(TransformTest, ChildWorldPoseComposesParentRotationScaleAndPosition) {
  GameObject* parent = scene.CreateObject("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = scene.CreateObject("C", parent);
  child->transform().SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +z to +x; scale 2 doubles the offset.
  ExpectNear(child->transform().position(), {12, 0, 0});
  ExpectNear(child->transform().forward(), {1, 0, 0});
  ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // A direction is only rotated and keeps length 1; a vector is scaled as well, so the next line
  // gets 2.
  ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent->transform().TransformVector({0, 0, 1}), {2, 0, 0});
  child->transform().SetPosition({10, 5, 0});
  // World (10, 5, 0) less the parent's (10, 0, 0) is (0, 5, 0). Yaw leaves y alone, and dividing
  // by scale 2 gives 2.5.
  ExpectNear(child->transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseWhenAsked) {
  GameObject* a = scene.CreateObject("A");
  a->transform().SetLocalPosition({1, 2, 3});
  a->transform().SetLocalEulerAngles({0, 45, 0});
  GameObject* b = scene.CreateObject("B");
  b->transform().SetLocalPosition({5, 0, 0});
  // With true the world pose stays and the local one is recomputed; with false, as for C below,
  // the local numbers stay and the world pose changes.
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {5, 0, 0});
  EXPECT_EQ(a->children().size(), 1u);
  GameObject* c = scene.CreateObject("C");
  c->transform().SetLocalPosition({5, 0, 0});
  c->transform().SetParent(&a->transform(), false);
  ExpectNear(c->transform().localPosition(), {5, 0, 0});
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(a->children().front(), c);
}

TEST_F(TransformTest, ParentingUnderItsOwnChildIsRefused) {
  GameObject* a = scene.CreateObject("A");
  GameObject* b = scene.CreateObject("B", a);
  Log::SetEcho(false);
  // Would make a cycle of A and B. The call must leave both parent links as they were; log echo is
  // off around it.
  a->transform().SetParent(&b->transform());
  Log::SetEcho(true);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  GameObject* cam = scene.CreateObject("Cam");
  cam->transform().SetLocalPosition({0, 5, -10});
  cam->transform().LookAt({0, 5, 0});
  ExpectNear(cam->transform().forward(), {0, 0, 1});
  // The argument is a world point, not a direction: from (0, 5, -10) to (10, 5, -10) is straight
  // along +x.
  cam->transform().LookAt({10, 5, -10});
  ExpectNear(cam->transform().forward(), {1, 0, 0});
  ExpectNear(cam->transform().up(), {0, 1, 0});
}

TEST(EventTest, ListenersRemovedDuringInvokeAreSafeAndThrowingListenerIsLogged) {
  Event<int> ev;
  int a = 0, b = 0;
  // Declared before the listeners because the first one captures it by reference, and the id is
  // known only once the second has been added.
  ListenerId idB = 0;
  ev.Add([&](int v) {
    a += v;
    ev.Remove(idB);
  });
  idB = ev.Add([&](int v) { b += v; });
  ev.Add([](int) { throw std::runtime_error("boom"); });
  Log::SetEcho(false);
  ev.Invoke(2);
  // The first listener now removes an id that is already gone, which must do no harm. Its total
  // becomes 2 + 3 = 5, so the earlier exception did not escape or end the event.
  ev.Invoke(3);
  Log::SetEcho(true);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 0) << "removed before its turn in the first raise";
  Event<> empty;
  empty.Invoke();
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random::InitState(42);
  std::vector<uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::NextUInt(), first[i]);
  for (int i = 0; i < 10000; ++i) {
    // The integer upper bound is excluded, giving 3 to 6, while the float range may return its
    // upper bound.
    int n = Random::Range(3, 7);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 7);
    float f = Random::Range(-1.0f, 2.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 2.0f);
  }
  // An empty integer range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}
