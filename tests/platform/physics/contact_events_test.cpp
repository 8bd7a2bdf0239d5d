/*
 * Checks which enter, stay and exit calls physics makes, to whom and with what values. Listener
 * components turn enters and exits into strings in one shared list, and the tests place bodies,
 * run Steps and then count or locate those strings. Since all listeners write to the same list,
 * the order of events across objects can be compared too. Impulse, relative velocity and normal
 * are kept on the listener itself, to be read after the steps.
 */
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace plat::testing {
namespace {

// Outlives a single test, so the fixture's constructor empties it; without that, counts would
// include events from the test before.
std::vector<std::string> g_events;

// Writes "<object>:<event>:<other>" for every physics call it receives.
class Listener : public Component {
  PLAT_COMPONENT(Listener)
 public:
  std::vector<Collision> collisions;  // copies of enter records (pointers valid in the call only)
  Vec3 enterImpulse{0}, enterRelative{0}, enterNormal{0};
  int enterContacts = 0;
  void OnTriggerEnter(Collider& c) override { Log("TriggerEnter", c.gameObject()); }
  // Stays can repeat for as long as a contact lasts, so they are only counted, trigger and
  // collision together, and kept out of g_events where they would drown the rest.
  void OnTriggerStay(Collider& c) override { stays++; }
  void OnTriggerExit(Collider& c) override { Log("TriggerExit", c.gameObject()); }
  void OnCollisionEnter(const Collision& c) override {
    Log("CollisionEnter", c.gameObject);
    // Values are copied out during the call, and a later enter overwrites them, so a test with
    // several hits sees the last one.
    enterImpulse = c.impulse;
    enterRelative = c.relativeVelocity;
    enterContacts = c.contactCount();
    if (c.contactCount() > 0) enterNormal = c.GetContact(0).normal;
  }
  void OnCollisionStay(const Collision& c) override { stays++; }
  void OnCollisionExit(const Collision& c) override { Log("CollisionExit", c.gameObject); }
  int stays = 0;

 private:
  void Log(const char* what, GameObject* other) {
    g_events.push_back(gameObject()->name() + ":" + what + ":" + (other ? other->name() : "?"));
  }
};

class ContactEventsTest : public PhysicsTest {
 protected:
  ContactEventsTest() { g_events.clear(); }
  GameObject* Zone(Vec3 pos, Vec3 size) {
    GameObject* z = engine.scene().CreateObject("Zone");
    z->transform().SetPosition(pos);
    auto* box = z->AddComponent<BoxCollider>();
    box->size = size;
    box->SetTrigger(true);
    return z;
  }
  // Gives the first match, or size_t(-1) if there is none. That is the largest index, so a missing
  // event compares as later than any real one; an order check needs a count check beside it.
  size_t IndexOf(const std::string& e) const {
    for (size_t i = 0; i < g_events.size(); ++i) {
      if (g_events[i] == e) return i;
    }
    return size_t(-1);
  }
};

TEST_F(ContactEventsTest, TriggerEnterThenExitOnBothSidesOnceEach) {
  world.SetGravity({0, 0, 0});
  GameObject* zone = Zone({0, 0, 0}, {2, 2, 2});
  auto* zoneListener = zone->AddComponent<Listener>();
  zoneListener->SetEnabled(false);  // disabled components hear triggers too
  GameObject* ball = Ball("Ball", {-5, 0, 0});
  ball->AddComponent<Listener>();
  // The ball starts at x = -5 and the zone spans -1 to 1, so it enters and leaves well within the
  // run and each side must hear exactly one of both.
  ball->GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
  Steps(100);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Zone:TriggerEnter:Ball"), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Ball:TriggerEnter:Zone"), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Zone:TriggerExit:Ball"), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Ball:TriggerExit:Zone"), 1);
  EXPECT_LT(IndexOf("Zone:TriggerEnter:Ball"), IndexOf("Zone:TriggerExit:Ball"));
  EXPECT_GT(zoneListener->stays, 0);
  // The ball passes straight through.
  EXPECT_GT(ball->transform().position().x, 5);
}

TEST_F(ContactEventsTest, TriggerOnAMovingBodyReachesTheBodysObject) {
  world.SetGravity({0, 0, 0});
  GameObject* car = Box("Car", {-5, 0, 0}, 1);
  auto* carListener = car->AddComponent<Listener>();
  GameObject* sensor = engine.scene().CreateObject("Sensor", car);
  auto* box = sensor->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  box->size = {1, 1, 1};
  // The sensor rides 3 units above the car, level with the pole, while the car's own box stays
  // near y = 0. Only the sensor can touch the pole, yet the listener on the car has to hear it.
  sensor->transform().SetLocalPosition({0, 3, 0});
  GameObject* pole = engine.scene().CreateObject("Pole");
  pole->transform().SetPosition({0, 3, 0});
  pole->AddComponent<SphereCollider>()->radius = 0.2f;
  car->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Steps(60);
  EXPECT_NE(IndexOf("Car:TriggerEnter:Pole"), size_t(-1));
  EXPECT_NE(IndexOf("Car:TriggerExit:Pole"), size_t(-1));
  // The sensor has no body of its own; the one on its parent counts as attached.
  EXPECT_EQ(box->attachedRigidbody(), car->GetComponent<Rigidbody>());
  EXPECT_EQ(IndexOf("Car:CollisionEnter:Pole"), size_t(-1));  // the body itself passed below
  (void)carListener;
}

TEST_F(ContactEventsTest, HeadOnCollisionReportsImpulseAndRelativeVelocity) {
  world.SetGravity({0, 0, 0});
  GameObject* a = Ball("A", {-2, 0, 0}, 1);
  GameObject* b = Ball("B", {2, 0, 0}, 1);
  auto* la = a->AddComponent<Listener>();
  auto* lb = b->AddComponent<Listener>();
  a->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  b->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
  Steps(40);
  ASSERT_NE(IndexOf("A:CollisionEnter:B"), size_t(-1));
  ASSERT_NE(IndexOf("B:CollisionEnter:A"), size_t(-1));
  // Relative velocity: the other's minus one's own, before the hit.
  EXPECT_NEAR(la->enterRelative.x, -10.0f, 0.3f);
  EXPECT_NEAR(lb->enterRelative.x, 10.0f, 0.3f);
  // Without restitution each ball loses its 5 units/s: impulse 5 N*s, pushing it back.
  EXPECT_NEAR(la->enterImpulse.x, -5.0f, 0.5f);
  EXPECT_NEAR(lb->enterImpulse.x, 5.0f, 0.5f);
  // The normal points from the other object towards the listener: B is on the +x side of A, so A
  // sees -x.
  EXPECT_NEAR(la->enterNormal.x, -1.0f, 1e-3f);
  EXPECT_GE(la->enterContacts, 1);
}

TEST_F(ContactEventsTest, LandingEntersStaysAndLiftingExits) {
  GameObject* g = Ground(0);
  g->AddComponent<Listener>();
  GameObject* box = Box("Box", {0, 3, 0}, 2);
  auto* l = box->AddComponent<Listener>();
  Steps(60);
  ASSERT_EQ(std::count(g_events.begin(), g_events.end(), "Box:CollisionEnter:Ground"), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Ground:CollisionEnter:Box"), 1);
  // At 2 kg and about 7 units/s the stop takes an impulse near 14, which leaves the bound of 10
  // some room.
  EXPECT_GT(l->enterImpulse.y, 2 * 5.0f);   // falling about 2.5 units: v ~ 7, m = 2
  EXPECT_NEAR(l->enterRelative.y, std::sqrt(2 * 9.81f * 2.5f), 0.8f);  // ground rises towards it
  EXPECT_GT(l->stays, 10);
  // The box is set far above the ground instead of lifted off, so the exit has to come from the
  // contact being gone in the next steps.
  box->GetComponent<Rigidbody>()->SetPosition({0, 10, 0});
  Steps(2);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Box:CollisionExit:Ground"), 1);
}

TEST_F(ContactEventsTest, IgnoredLayersDoNotTouch) {
  int vehicle = Layers::NameToLayer("Vehicle");
  int road = Layers::NameToLayer("Road");
  world.IgnoreLayerCollision(vehicle, road);
  // Asked with the layers swapped, because the rule holds for the pair and not for an order.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(road, vehicle));
  GameObject* g = Ground(0);
  g->SetLayer(road);
  GameObject* box = Box("Box", {0, 2, 0});
  box->SetLayer(vehicle);
  Steps(50);
  EXPECT_LT(box->transform().position().y, -1.0f);  // fell through
  EXPECT_TRUE(g_events.empty());
}

TEST_F(ContactEventsTest, DestroyedObjectVanishesWithoutCallsOrCrash) {
  Ground(0)->AddComponent<Listener>();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  box->AddComponent<Listener>();
  Steps(10);
  // The contact must exist first, or the missing exit checked below would prove nothing.
  ASSERT_NE(IndexOf("Ground:CollisionEnter:Box"), size_t(-1));
  // Destruction ends the contact silently: the ground is not told of an exit.
  engine.scene().Destroy(box);
  Steps(5);
  EXPECT_EQ(IndexOf("Ground:CollisionExit:Box"), size_t(-1));
  // A collider switched off (not destroyed) ends its contacts with exits.
  GameObject* other = Box("Other", {3, 0.5f, 0});
  other->AddComponent<Listener>();
  Steps(10);
  other->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(2);
  EXPECT_NE(IndexOf("Ground:CollisionExit:Other"), size_t(-1));
}

// A listener that destroys the other object right away, inside the call.
class Wrecker : public Component {
  PLAT_COMPONENT(Wrecker)
 public:
  // The other object is gone before this call returns, while the step's contact events are still
  // being handed out.
  void OnCollisionEnter(const Collision& c) override { gameObject()->scene()->DestroyImmediate(c.gameObject); }
};

TEST_F(ContactEventsTest, ImmediateDestructionInsideACallIsSafe) {
  world.SetGravity({0, 0, 0});
  GameObject* a = Ball("A", {-1.2f, 0, 0});
  a->AddComponent<Wrecker>();
  GameObject* b = Ball("B", {1.2f, 0, 0});
  b->AddComponent<Listener>();
  a->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  // The Ref turns false once its object is destroyed; the raw pointer b can't be tested for that.
  Ref<GameObject> bRef(b);
  Steps(30);
  EXPECT_FALSE(bRef);
}

}  // namespace
}  // namespace plat::testing
