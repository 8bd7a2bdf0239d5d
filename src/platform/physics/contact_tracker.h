#pragma once
// Turns the contact manifolds of a world step into enter, stay and exit calls. Touching pairs of
// colliders are compared with the previous step's; buffers keep their capacity between steps.
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/physics_types.h"

class btDispatcher;

namespace plat {

class PhysicsWorld;
class Component;

class ContactTracker {
 public:
  // Points farther apart than this do not count as touching.
  static constexpr float kContactOffset = 0.01f;

  // Reads the manifolds after a step.
  void Gather(const PhysicsWorld& world, btDispatcher& dispatcher);
  // Calls the components: enters and stays in pair order, then exits.
  void Deliver();
  void Clear();

 private:
  // The two colliders of a pair, the one made first as a.
  struct PairKey {
    uint64_t a;
    uint64_t b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const = default;
  };
  struct RawContact {
    PairKey key;
    Collider* a;
    Collider* b;
    Vec3 point;
    Vec3 normalTowardA;
    float impulse;
    float separation;
  };
  struct Pair {
    PairKey key;
    Collider* a;
    Collider* b;
    Ref<Collider> aRef;
    Ref<Collider> bRef;
    size_t first = 0;  // contacts in raw_
    size_t count = 0;
  };
  enum class Phase { Enter, Stay, Exit };

  void DeliverPair(const Pair& pair, Phase phase, bool withContacts);
  void SendTrigger(Collider& receiver, Collider& other, Phase phase);
  void SendCollision(Collider& receiver, Collider& other, const Pair& pair, bool receiverIsA, Phase phase,
                     bool withContacts);

  std::vector<RawContact> raw_;
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<ContactPoint> scratch_;
  std::vector<Ref<Component>> targets_;
};

}  // namespace plat
