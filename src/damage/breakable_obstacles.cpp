/*
 * Turns standing obstacles into moving physics bodies on contact. The wall and the glass react to
 * a trigger entry, the ball wall to a collision once its collider has been switched on after the
 * grace time. Each then releases or pushes its listed bodies and sets the broken_ flag that
 * IsBroken reports. The glass uses the level's current car as the centre of its burst, while the
 * hit marker just strips its own mesh components.
 */
#include "damage/breakable_obstacles.h"

#include <cmath>

#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

PLAT_REGISTER_COMPONENT(ObstacleWall);
PLAT_REGISTER_COMPONENT(ObstacleGlassHammer);
PLAT_REGISTER_COMPONENT(ObstacleRollBallWall);
PLAT_REGISTER_COMPONENT(ObstacleHitCheck);

using plat::Vec3;

namespace {
// Lengths up to 1e-5 give the zero vector, so two coincident points produce no push instead of a
// division by zero; (0, 3, 4) becomes (0, 0.6, 0.8).
Vec3 UnitOrZero(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}

plat::GameObject* CurrentCar() {
  M_Level* level = M_Level::I();
  return level ? level->CurrentCar.get() : nullptr;
}
}  // namespace

// ---- wall of blocks ---------------------------------------------------------------------------

void ObstacleWall::Awake() {
  collider_ = plat::Ref<plat::Collider>(GetComponent<plat::Collider>());
  std::vector<plat::Rigidbody*> bodies;
  gameObject()->GetComponentsInChildren(bodies, true);
  for (plat::Rigidbody* b : bodies) {
    // The search includes the wall's own object, whose body is not a block and must not be
    // released.
    if (b->gameObject() != gameObject()) bodies_.emplace_back(b);
  }
  if (bodies_.empty()) plat::Log::Warning(name(), "ObstacleWall without blocks");
}

void ObstacleWall::OnTriggerEnter(plat::Collider&) {
  // Left on, the trigger would run the release again for later arrivals.
  if (plat::Collider* c = collider_.get()) c->SetEnabled(false);
  for (const auto& ref : bodies_) {
    if (plat::Rigidbody* b = ref.get()) {
      b->SetKinematic(false);
      // A sleeping body could hang in place until touched, so it is woken as it is released.
      b->WakeUp();
    }
  }
  broken_ = true;
}

// ---- glass pane ---------------------------------------------------------------------------------

void ObstacleGlassHammer::Fields(plat::FieldVisitor& f) {
  f("Rigidbodies", Rigidbodies);
  f("BrokenGlassCont", BrokenGlassCont);
  f("Glass", Glass);
}

void ObstacleGlassHammer::OnTriggerEnter(plat::Collider&) {
  if (!Glass || !BrokenGlassCont) {
    if (!warned_) plat::Log::Warning(name(), "ObstacleGlassHammer without its Glass or BrokenGlassCont child is left whole");
    warned_ = true;
    return;
  }
  Glass->SetActive(false);
  BrokenGlassCont->SetActive(true);
  broken_ = true;
  plat::GameObject* car = CurrentCar();
  // Without a current car the pieces fly from the pane's own position.
  const Vec3 from = car ? car->transform().position() : transform().position();
  plat::Rigidbody* carBody = car ? car->GetComponent<plat::Rigidbody>() : nullptr;
  if (plat::PhysicsWorld* world = plat::PhysicsWorld::Instance()) world->Flush();
  for (const auto& ref : Rigidbodies) {
    plat::Rigidbody* body = ref.get();
    if (!body) continue;
    plat::GameObject* piece = body->gameObject();
    // Out of the hierarchy, with its world pose kept, a piece no longer moves or switches off with
    // the obstacle.
    piece->transform().SetParent(nullptr, true);
    body->SetKinematic(false);
    // Splinters fly past the car rather than steer it.
    if (carBody) body->IgnoreCollisionWith(*carBody);
    const Vec3 spin = plat::math::ToEuler(plat::Random::rotation());
    // The Euler angles serve as a random axis: normalised, they give a spin of 10 whatever their
    // size.
    body->SetAngularVelocity(UnitOrZero(spin) * 10.0f);
    const Vec3 away = piece->transform().position() - from;
    const float r = glm::length(away);
    // The impulse falls with distance: 20 at 1 unit, 5 at 4 units. A piece right at the centre has
    // no direction and gets none.
    if (r > 1e-5f) body->AddForce(away / r * (20.0f / r), plat::ForceMode::Impulse);
    piece->scene()->Destroy(piece, plat::Random::Range(2.0f, 5.0f));
  }
}

// ---- ball wall ------------------------------------------------------------------------------------

void ObstacleRollBallWall::Fields(plat::FieldVisitor& f) {
  f("BrokenRigidBodies", BrokenRigidBodies);
  f("BallRigidbodies", BallRigidbodies);
  f("roll_ball_wall_broken", roll_ball_wall_broken);
}

void ObstacleRollBallWall::Awake() {
  collider_ = plat::Ref<plat::Collider>(GetComponent<plat::Collider>());
  if (plat::Collider* c = collider_.get()) c->SetEnabled(false);
  if (!roll_ball_wall_broken) plat::Log::Warning(name(), "ObstacleRollBallWall without its broken wall");
}

void ObstacleRollBallWall::OnEnable() { StartCoroutine(OnEnableIE()); }

plat::Coroutine ObstacleRollBallWall::OnEnableIE() {
  // A wall enabled again may still have its collider on from the last time, so it goes off here
  // too and the grace time starts over.
  if (plat::Collider* c = collider_.get()) c->SetEnabled(false);
  co_await plat::WaitForSeconds{kGraceSeconds};
  if (plat::Collider* c = collider_.get()) c->SetEnabled(true);
}

void ObstacleRollBallWall::OnCollisionEnter(const plat::Collision&) {
  if (broken_) return;
  broken_ = true;
  for (const auto& ref : BallRigidbodies) {
    if (plat::Rigidbody* b = ref.get()) {
      b->SetKinematic(false);
      b->SetVelocity({0, -3, 0});
    }
  }
  if (plat::GameObject* broken = roll_ball_wall_broken.get()) broken->SetActive(true);
  // Deactivating the wall does not end this method; the pushes below still run, after the broken
  // wall has been switched on.
  gameObject()->SetActive(false);
  plat::GameObject* parent = gameObject()->parent();
  const Vec3 toward = parent ? parent->transform().position() : transform().position();
  for (const auto& ref : BrokenRigidBodies) {
    plat::Rigidbody* b = ref.get();
    if (!b) continue;
    const Vec3 d = UnitOrZero(toward - b->transform().position());
    // Scaling by mass gives light and heavy pieces the same change of speed: a mass of 2 gets an
    // impulse of 10, and 10 / 2 = 5.
    b->AddForce(d * (5.0f * b->mass()), plat::ForceMode::Impulse);
  }
}

// ---- hit marker -----------------------------------------------------------------------------------

void ObstacleHitCheck::Awake() {
  plat::Scene* scene = gameObject()->scene();
  if (auto* renderer = GetComponent<plat::MeshRenderer>()) scene->Destroy(renderer);
  if (auto* filter = GetComponent<plat::MeshFilter>()) scene->Destroy(filter);
}
