/*
 * Converts points between world, viewport and screen, and decides which cameras draw and in what
 * order. World points go through the view matrix, the projection and then the pixel rectangle; the
 * way back rebuilds the point from the view depth carried in z, without inverting a matrix.
 * Cameras join the InstanceList on construction and leave it on destruction, which is how the
 * static selectors find them. Matrices and rectangles are computed on each call from the current
 * fields and Screen size, so a changed field needs no refresh.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/render/instance_list.h"
#include "platform/render/screen.h"

namespace plat {

PLAT_REGISTER_COMPONENT(Camera);

namespace {
// Serials start at 1 and rise with each camera built, which gives cameras of equal depth a fixed
// order.
unsigned long long NextSerial() {
  static unsigned long long next = 0;
  return ++next;
}
}  // namespace

Camera::Camera() : serial_(NextSerial()) { InstanceList<Camera>::Add(this); }
Camera::~Camera() { InstanceList<Camera>::Remove(this); }

const std::vector<Camera*>& Camera::All() { return InstanceList<Camera>::All(); }

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Rect Camera::pixelRect() const {
  const float w = float(Screen::width()), h = float(Screen::height());
  // Clamp the normalised rectangle to the screen as engines do.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  // The edges are clamped, not the width, so a rectangle partly off the screen shrinks: x = -0.25
  // with width 1 gives edges 0 and 0.75, three quarters of the screen.
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Rigid inverse of position and rotation only: a scaled parent must not squash the view.
  const Mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
  // glm::translate multiplies on the right, so a point is first moved by minus the camera position
  // and then rotated.
  return glm::translate(rotation, -t.position());
}

Mat4 Camera::projectionMatrix() const {
  // The near plane stays above zero and the far plane beyond it, since the projection divides by
  // their difference.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  const float a = aspect();
  if (orthographic)
    return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                           orthographicSize, nearPlane, farPlane);
  const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), a, nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * view;
  // Behind the camera w is negative; dividing still mirrors the point, as engines report it.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Maps -1..1 to 0..1 in x and y. The z returned is the view depth, not the clip depth, because
  // ViewportToWorldPoint needs it to undo the projection.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  const Rect r = pixelRect();
  // An empty rectangle gives 0 instead of dividing by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  // The point on the plane at view depth v.z that projects to (v.x, v.y).
  const Vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
  Vec3 viewPoint;
  if (orthographic) {
    viewPoint = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, v.z};
  } else {
    // The field of view is clamped as in projectionMatrix, so the two stay inverse. At 60 degrees
    // tanHalf is 0.577, so the top edge (v.y = 1) at depth 10 lies 5.77 above the axis.
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    viewPoint = {ndc.x * tanHalf * aspect() * v.z, ndc.y * tanHalf * v.z, v.z};
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * viewPoint;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Orthographic rays are all parallel to forward; perspective rays start on the near plane and
// point away from the eye.
Ray Camera::ViewportPointToRay(const Vec3& v) const {
  const Vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Fields(FieldVisitor& f) {
  f("fieldOfView", fieldOfView);
  f("nearClipPlane", nearClipPlane);
  f("farClipPlane", farClipPlane);
  f("depth", depth);
  f("rect", rect);
  f("orthographic", orthographic);
  f("orthographicSize", orthographicSize);
  f("clearFlags", clearFlags);
  f("backgroundColor", backgroundColor);
  f("cullingMask", cullingMask);
}

Camera* Camera::main() {
  Camera* lowest = nullptr;
  Camera* tagged = nullptr;
  for (Camera* c : All()) {
    if (!c->isActiveAndEnabled()) continue;
    auto earlier = [](Camera* a, Camera* b) {
      // A null b loses to any camera, so the first candidate is taken; on equal depth the older
      // camera wins.
      return !b || a->depth < b->depth || (a->depth == b->depth && a->serial_ < b->serial_);
    };
    if (c->CompareTag("MainCamera") && earlier(c, tagged)) tagged = c;
    if (earlier(c, lowest)) lowest = c;
  }
  return tagged ? tagged : lowest;
}

void Camera::DropCovered(std::vector<Camera*>& drawOrder) {
  // Searches from the top down for the last covering camera and erases what lies before it,
  // keeping the camera itself: with B covering, A B C becomes B C. Testing i-- > 0 ends the loop
  // before the unsigned index can wrap.
  for (size_t i = drawOrder.size(); i-- > 0;) {
    if (!drawOrder[i]->coversScreen) continue;
    drawOrder.erase(drawOrder.begin(), drawOrder.begin() + std::ptrdiff_t(i));
    return;
  }
}

void Camera::GetDrawOrder(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : All())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // std::sort does not keep equal elements in order, so the serial settles equal depths and the
  // order cannot flicker between frames.
  std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->serial_ < b->serial_;
  });
}

}  // namespace plat
