#pragma once
// Plain records the physics layer hands to game code: contacts, collisions, ray hits, and the
// enumerations of the body API.
#include <cstdint>
#include <vector>

#include "platform/math/types.h"

namespace plat {

class Collider;
class Rigidbody;
class GameObject;

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
  Force,           // continuous, mass-scaled (N), integrated over the step
  Acceleration,    // continuous, ignores mass
  Impulse,         // instant, mass-scaled (N*s)
  VelocityChange,  // instant, ignores mass
};

// How the visible transform is smoothed between physics steps (after the updates, for the
// after-updates and rendering): None shows the last step's pose, Interpolate blends the last two
// (one step behind), Extrapolate runs ahead on the velocity.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Whether a query sees trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};     // points towards the collider receiving the record
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One side's view of a touching pair. The pointers are valid during the callback only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, or null for a static collider
  Collider* thisCollider = nullptr;
  const std::vector<ContactPoint>* contactList = nullptr;
  Vec3 impulse{0};           // total impulse this side received in the step (N*s)
  Vec3 relativeVelocity{0};  // other's velocity minus this side's, at the contact, before the step

  int contactCount() const { return contactList ? int(contactList->size()) : 0; }
  const ContactPoint& GetContact(int i) const { return (*contactList)[size_t(i)]; }
  const std::vector<ContactPoint>& contacts() const { return *contactList; }
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
  GameObject* gameObject() const;
};

}  // namespace plat
