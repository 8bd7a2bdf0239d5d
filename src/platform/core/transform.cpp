/*
 * Stores only local position, rotation and scale, and works out world values on request by
 * recursing up the parent chain. Nothing is cached, so a change to a parent shows at once in its
 * descendants, and the cost of a world query grows with depth. World setters run the other way:
 * they bring the value into the parent's space and store the local result. Parent, child and
 * sibling questions are passed to the owning game object or its scene.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/rotation.h"

#include <glm/gtc/matrix_transform.hpp>

namespace plat {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

// glm's quaternion-times-vector product assumes unit length, so an unnormalized rotation would
// also distort whatever it turns.
void Transform::SetLocalRotation(const Quat& q) { localRotation_ = math::Normalized(q); }

Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& e) { localRotation_ = math::FromEuler(e); }

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplies the scales axis by axis and ignores rotation between levels, so it is exact only when
// the axes line up. Under a parent scaled (2, 1, 1), a child turned 90 degrees about z still
// reports 2 on x, though its x axis now runs along the parent's unscaled y.
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }

void Transform::SetPosition(const Vec3& p) {
  Transform* par = parent();
  localPosition_ = par ? par->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quat& q) {
  Transform* par = parent();
  // World rotation is parent * local, so the parent's inverse has to multiply from the left.
  localRotation_ = math::Normalized(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vec3& e) { SetRotation(math::FromEuler(e)); }

// The order is free: each setter reads only the parent's values, so neither disturbs the other's
// result.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::forward() const { return rotation() * axis::Forward; }
Vec3 Transform::right() const { return rotation() * axis::Right; }
Vec3 Transform::up() const { return rotation() * axis::Up; }
void Transform::SetForward(const Vec3& f) { SetRotation(math::LookRotation(f, axis::Up)); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  // Scale, then rotation, then offset. With scale 2, no rotation and position (10, 0, 0), the
  // point (1, 0, 0) becomes (12, 0, 0) in the parent's space.
  Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
  Transform* par = parent();
  return par ? par->TransformPoint(local) : local;
}

namespace {
// A zero scale flattens its axis and the original coordinate is lost, so that axis yields 0
// instead of infinity or NaN.
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  Transform* par = parent();
  // Undoes the ancestors first, from the root down, then this level's steps in reverse: 12 - 10 =
  // 2, and 2 / 2 = 1 for the example in TransformPoint.
  Vec3 inParent = par ? par->InverseTransformPoint(p) : p;
  return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

Vec3 Transform::TransformVector(const Vec3& v) const {
  Vec3 local = localRotation_ * (localScale_ * v);
  Transform* par = parent();
  return par ? par->TransformVector(local) : local;
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  Transform* par = parent();
  Vec3 inParent = par ? par->InverseTransformVector(v) : v;
  return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  // glm applies the rightmost factor first, so this is the same scale, rotate, offset order as
  // TransformPoint; the two must stay in step.
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  Transform* par = parent();
  return par ? par->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // The squared length is compared, so targets nearer than about 1e-6 units keep the current
  // rotation; they give no usable direction.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  // A local delta is turned but not scaled: (0, 0, 1) moves the object one world unit along its
  // forward axis, even at scale 5.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& euler, bool worldSpace) {
  Quat r = math::FromEuler(euler);
  if (worldSpace) {
    // Multiplying from the left turns about the world axes; the local branch multiplies from the
    // right to turn about the object's own axes.
    SetRotation(r * rotation());
  } else {
    localRotation_ = math::Normalized(localRotation_ * r);
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axisDir, float angle) {
  Quat r = math::AngleAxis(angle, axisDir);
  // Swings the offset from the point, then turns the object by the same amount so it keeps the
  // same side towards the point. Half a turn about y around the origin takes (1, 0, 0) to (-1, 0,
  // 0).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

int Transform::childCount() const { return int(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = owner_->children();
  if (index < 0 || index >= int(c.size())) return nullptr;
  return &c[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* o = owner_->FindChild(path);
  return o ? &o->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  owner_->scene()->SetParent(owner_, newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
  GameObject* p = owner_->parent();
  // Objects without a parent are ordered in the scene's root list. An owner found in neither list
  // reports 0, the same as a first sibling.
  const auto& list = p ? p->children() : owner_->scene()->roots();
  auto it = std::find(list.begin(), list.end(), owner_);
  return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) { owner_->scene()->SetSiblingIndex(owner_, index); }

// An index far beyond a real child count stands for the end, so this depends on the scene
// accepting one that large.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() const { return &owner_->root()->transform(); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
  // false.
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

}  // namespace plat
