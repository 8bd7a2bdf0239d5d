// The deformation controller: which collisions dent the car, how far a dent reaches, the damage
// parts collect per event, the re-lit normals and reshaped collider, and bad input refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "damage/damageable_object.h"
#include "damage/vehicle_damage_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"

using plat::Vec3;

namespace {

// A NaN compares unequal to everything, so a plain comparison of vertices would count it as a
// dent; this check keeps the two apart.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A car root with one body panel (2 x 1 x 4, centred on the root) and a wheel-like part at the
// front left corner.
class DeformationTest : public ::testing::Test {
 protected:
  // Clock and log are global and outlive a test, so they are reset first.
  // WhichCollisionsAreProcessed also calls this by hand to get an undented car, after which the
  // members point to the new car.
  void SetUp() override {
    plat::Time::Reset();
    plat::Log::ClearEntries();
    root = engine.scene().CreateObject("Car");
    panel = engine.scene().CreateObject("Lower", root);
    filter = panel->AddComponent<plat::MeshFilter>();
    filter->SetSharedMesh(plat::meshgen::BodyPanel({2, 1, 4}, 0.1f));
    // Copies the vertices, so later dents cannot alter the reference.
    generated = filter->sharedMesh()->vertices();
    plat::GameObject* wheelNode = engine.scene().CreateObject("Wheel", root);
    wheelNode->transform().SetLocalPosition({-1, 0, 2});
    wheel = wheelNode->AddComponent<DamageableObject>();
    damage = root->AddComponent<VehicleDamageController>();
    // A straight line from 1 to 0 makes the falloff simply 1 - x. With noise off as well, the
    // damage can be worked out by hand in the tests.
    damage->DamageDistanceCurve = plat::math::Curve({{0, 1}, {1, 0}}, plat::math::TangentMode::Linear);
    damage->UseNoise = false;
    damage->OnDamageAction.Add([this](const DamageData&) { ++raised; });
    // A start other than 0 lets a recorded hit time of 10 be told from the 0 of a car that was
    // never hit.
    plat::Time::State().time = 10;
  }

  // A collision at `point` (on the panel's surface) with the given impulse and relative velocity.
  void Collide(std::vector<Vec3> points, Vec3 impulse, Vec3 relative, Vec3 normal, plat::GameObject* other = nullptr) {
    // The collision keeps only a pointer to the contacts, so the list lives in the fixture and is
    // refilled for each call.
    contacts.clear();
    for (const Vec3& p : points) contacts.push_back({p, normal, 0, nullptr, nullptr});
    plat::Collision c;
    c.gameObject = other;
    c.contactList = &contacts;
    c.impulse = impulse;
    c.relativeVelocity = relative;
    // Calls the handler directly; no physics step is needed, and the clock moves only when a test
    // moves it.
    damage->HandleCollision(c);
  }
  // A firm hit into the left side, pointing into the car.
  void SideHit(Vec3 point = {-1, 0, 0}, plat::GameObject* other = nullptr) {
    // The impulse is zero, so the speed of 10 alone must get the hit processed.
    Collide({point}, Vec3(0), Vec3(10, 0, 0), Vec3(1, 0, 0), other);
  }
  const std::vector<Vec3>& Drawn() { return filter->mesh()->vertices(); }
  // Counts any change, however small, as the comparison with the generated vertices is exact.
  int MovedFromGenerated() {
    const auto& original = generated;
    int moved = 0;
    for (size_t i = 0; i < original.size(); ++i) moved += Drawn()[i] != original[i];
    return moved;
  }

  plat::Engine engine;
  plat::GameObject* root = nullptr;
  plat::GameObject* panel = nullptr;
  plat::MeshFilter* filter = nullptr;
  DamageableObject* wheel = nullptr;
  VehicleDamageController* damage = nullptr;
  std::vector<plat::ContactPoint> contacts;
  std::vector<Vec3> generated;  // the panel as built, before any dent
  int raised = 0;
};

TEST_F(DeformationTest, WhichCollisionsAreProcessed) {
  struct Case {
    const char* what;
    Vec3 impulse, relative;
    float damageFactor;
    bool barrier;
    bool dents;
  } cases[] = {
      {"impulse 900 and speed 0.5 stay below the threshold", {900, 0, 0}, {0.5f, 0, 0}, 1, false, false},
      {"impulse 1500 is processed", {1500, 0, 0}, {0.5f, 0, 0}, 1, false, true},
      {"speed 10 is processed", {0, 0, 0}, {10, 0, 0}, 1, false, true},
      {"damage factor 0 disables everything", {0, 0, 0}, {10, 0, 0}, 0, false, false},
      {"a barrier never dents", {50000, 0, 0}, {30, 0, 0}, 1, true, false},
  };
  for (const Case& c : cases) {
    // Builds a new car for each row, so that dents, accepted hits and the last hit time do not
    // carry over from the row before.
    SetUp();
    damage->DamageFactor = c.damageFactor;
    plat::GameObject* other = engine.scene().CreateObject("Other");
    if (c.barrier) other->SetTag("Barrier");
    Collide({{-1, 0, 0}}, c.impulse, c.relative, {1, 0, 0}, other);
    EXPECT_EQ(MovedFromGenerated() > 0, c.dents) << c.what;
    EXPECT_EQ(damage->AcceptedHits(), c.dents ? 1 : 0) << c.what;
    EXPECT_EQ(damage->LastHitTime(), c.dents ? 10.0f : 0.0f) << c.what;
  }
}

// Also shows that a dropped event does not restart the wait: the third hit comes only 0.05 after
// the dropped one, yet it is accepted because 0.1 has passed since the first.
TEST_F(DeformationTest, EventsCloserThanTheMinimumTimeAreDropped) {
  SideHit();
  plat::Time::State().time += 0.05;
  SideHit({-1, 0, 1});
  EXPECT_EQ(damage->AcceptedHits(), 1);
  plat::Time::State().time += 0.05;  // 0.1 after the first
  SideHit({-1, 0, 1});
  EXPECT_EQ(damage->AcceptedHits(), 2);
}

TEST_F(DeformationTest, ImpulseForceIsTurnedToPointIntoTheCar) {
  // The impulse points out of the car's left side; the contact is on that side, so the force
  // is flipped inwards and the side dents in (x grows).
  Collide({{-1, 0, 0}}, {-20000, 0, 0}, {0.1f, 0, 0}, {1, 0, 0});
  ASSERT_EQ(damage->AcceptedHits(), 1);
  const auto& original = generated;
  // Only vertices that moved are compared, since those out of reach keep their x.
  for (size_t i = 0; i < original.size(); ++i) {
    if (Drawn()[i] != original[i]) EXPECT_GT(Drawn()[i].x, original[i].x);
  }
}

// SetDamage() is called directly, past the speed and impulse threshold, to test direction alone.
// The dot products of force and normal are 0 and -10; only a positive one may dent.
TEST_F(DeformationTest, GlancingOrOutwardHitsDoNothing) {
  struct Case {
    const char* what;
    Vec3 force, normal;
  } cases[] = {
      {"force along the surface", {0, 0, 10}, {1, 0, 0}},
      {"force against the normal", {-10, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    damage->SetDamage({{-1, 0, 0}, c.force, c.normal});
    EXPECT_EQ(MovedFromGenerated(), 0) << c.what;
    EXPECT_EQ(damage->AcceptedHits(), 0) << c.what;
    EXPECT_EQ(raised, 0) << c.what;
  }
}

TEST_F(DeformationTest, ForceIsClampedAndTheRadiusComparesSquaredDistances) {
  // Force 100 counts as 50: radius 3 (squared distance). A vertex of the top face at squared
  // distance 2.9 moves; one beyond 3 does not.
  damage->Gather();
  // Radius 3 is compared with the squared distance, so the dent really reaches the root of 3,
  // about 1.73. The scale is 0.06 per unit of force: 50 gives 3, as 10 gives the 0.6 used in
  // PartTakesTheLargestDamageOfAnEventOnce.
  damage->SetDamage({{0, 0.5f, 0}, {0, -100, 0}, {0, -1, 0}});
  damage->FinalizeDamage();
  const auto& original = generated;
  // Without these flags the test would pass on a mesh with no vertices in one of the two zones.
  bool sawInside = false, sawOutside = false;
  for (size_t i = 0; i < original.size(); ++i) {
    const Vec3 d = original[i] - Vec3(0, 0.5f, 0);
    const float s = glm::dot(d, d);
    // Squared distances from 2.9 up to 3 are left unchecked, because the falloff there is close to
    // 0 (1 - 2.95/3 is about 0.017) and a move may be too small to rely on.
    if (s < 2.9f) {
      sawInside = true;
      EXPECT_NE(Drawn()[i], original[i]) << "squared distance " << s;
    } else if (s >= 3.0f) {
      sawOutside = true;
      EXPECT_EQ(Drawn()[i], original[i]) << "squared distance " << s;
    }
  }
  EXPECT_TRUE(sawInside && sawOutside);
}

TEST_F(DeformationTest, PartTakesTheLargestDamageOfAnEventOnce) {
  std::vector<float> taken;
  wheel->OnSetDamageAction.Add([&](float d) { taken.push_back(d); });
  // Two contacts of one event, the second nearer the wheel's centre.
  Collide({{-1, 0, 1.0f}, {-1, 0, 1.8f}}, Vec3(0), {10, 0, 0}, {1, 0, 0});
  // Two contacts, one report: damage is collected over the event and applied once, not per
  // contact.
  ASSERT_EQ(taken.size(), 1u);
  // k = 0.3 * (1 + toward); strength 10; falloff 1 - s / r with r = 0.6.
  auto expected = [](Vec3 p) {
    // For the contact at z = 1.8, `toward` has x of about 0.486, so k is about 0.446; the squared
    // distance 0.04 gives a falloff of 0.933 and damage of about 4.16. The contact at z = 1 has
    // squared distance 1, beyond 0.6, so its value is negative and the maximum ignores it.
    const Vec3 toward = glm::normalize(Vec3(0, 0, 0) - p);
    const float k = 0.3f * (1 + glm::dot(Vec3(1, 0, 0), toward));
    const Vec3 d = Vec3(-1, 0, 2) - p;
    return k * 10 * (1 - glm::dot(d, d) / 0.6f);
  };
  EXPECT_NEAR(taken[0], std::max(expected({-1, 0, 1.8f}), expected({-1, 0, 1.0f})), 1e-4f);
  // Accepted hits count contacts, not events, so this one collision adds two.
  EXPECT_EQ(damage->AcceptedHits(), 2);
}

TEST_F(DeformationTest, DentedNormalsMatchAFullRecalculation) {
  // Noise makes the dent uneven, which is a harder case for normals than a smooth one.
  damage->UseNoise = true;
  SideHit({-1, 0.2f, 0.5f});
  // Waits longer than the minimum time between events, or the second hit would be dropped. That
  // hit lands on the top, so the normals are checked after two dents.
  plat::Time::State().time += 0.2;
  Collide({{0.3f, 0.5f, -1}}, Vec3(0), {0, -12, 0}, {0, -1, 0});
  ASSERT_GT(MovedFromGenerated(), 20);
  // Recalculates on a copy, so the normals under test stay as the controller left them.
  plat::Mesh reference = *filter->mesh();
  reference.RecalculateNormals();
  const auto& ours = filter->mesh()->normals();
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_LT(glm::length(ours[i] - reference.normals()[i]), 1e-4f) << "vertex " << i;
  }
  // Taken by value before RecalculateBounds() overwrites the mesh's own, or the centre would be
  // compared with itself.
  const plat::Bounds b = filter->mesh()->bounds();
  filter->mesh()->RecalculateBounds();
  EXPECT_EQ(b.center, filter->mesh()->bounds().center);
}

TEST_F(DeformationTest, MeshColliderTakesTheDentedShape) {
  plat::PhysicsWorld world{engine};
  auto* collider = panel->AddComponent<plat::MeshCollider>();
  // SetUp() created the car without a collider, so the parts are gathered again now that the panel
  // has one.
  damage->Gather();
  ASSERT_EQ(collider->mesh().positions.size(), Drawn().size());
  SideHit();
  // Exact equality: the collider must hold the very positions that are drawn, in the same order.
  EXPECT_EQ(collider->mesh().positions, Drawn());
  EXPECT_GT(MovedFromGenerated(), 0);
}

// Covers a NaN contact point, an infinite impulse and a NaN force, the last one past the collision
// handler. Each must be refused whole, leaving vertices finite and no hit counted.
TEST_F(DeformationTest, BadInputIsRefusedWithOneLineAndNoNaN) {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  Collide({{nan, 0, 0}}, Vec3(0), {10, 0, 0}, {1, 0, 0});
  Collide({{-1, 0, 0}}, {inf, 0, 0}, {10, 0, 0}, {1, 0, 0});
  damage->SetDamage({{-1, 0, 0}, {nan, 1, 0}, {1, 0, 0}});
  for (const Vec3& v : Drawn()) ASSERT_TRUE(Finite(v));
  EXPECT_EQ(damage->AcceptedHits(), 0);
  int lines = 0;
  // A position of 0 means the message starts with "[Car]". Three refusals may leave only one such
  // line, so repeated bad input does not fill the log.
  for (const auto& e : plat::Log::Entries()) lines += e.message.find("[Car]") == 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(DeformationTest, MissingCurveAndEmptyMeshAreReportedOnce) {
  damage->DamageDistanceCurve = plat::math::Curve();
  plat::GameObject* empty = engine.scene().CreateObject("EmptyPanel", root);
  empty->AddComponent<plat::MeshFilter>()->SetSharedMesh(std::make_shared<plat::Mesh>("Empty"));
  damage->Gather();
  // The empty mesh is left out and only the body panel remains.
  EXPECT_EQ(damage->DamageableMeshes().size(), 1u);
  // A missing curve is reported but does not stop denting, and the result must still be finite.
  SideHit();
  EXPECT_GT(MovedFromGenerated(), 0);
  for (const Vec3& v : Drawn()) ASSERT_TRUE(Finite(v));
  std::vector<std::string> messages;
  for (const auto& e : plat::Log::Entries()) messages.push_back(e.message);
  // Exactly two, so the hit above adds no further message; the car's line about the curve comes
  // before the empty panel's.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("[Car]"), std::string::npos);
  EXPECT_NE(messages[1].find("[EmptyPanel]"), std::string::npos);
}

// An ignored node takes everything below it out of the gathering, so a car whose root is ignored
// has no mesh left to dent.
TEST_F(DeformationTest, IgnoredNodesAndMeshesAreNotDented) {
  damage->IgnoreFindInChildsMeshesAndColliders.emplace_back(root);
  damage->Gather();
  // The panel sits below the ignored root; the root itself is not compared.
  EXPECT_TRUE(damage->DamageableMeshes().empty());
}

}  // namespace
