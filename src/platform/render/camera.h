#pragma once
// A camera component: what part of the world it shows and where on the screen.
//
// Conventions: the camera looks along its transform's forward (+z), up is +y. Screen points are
// in pixels with the origin at the BOTTOM-LEFT of the screen; their z is the distance in front of
// the camera in world units. Viewport points are 0..1 across the camera's own rectangle.
// Projection matrices are in OpenGL clip space.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/ray.h"
#include "platform/math/types.h"

namespace plat {

// A rectangle: x, y of the lower-left corner, width, height.
struct Rect {
  float x = 0, y = 0, width = 1, height = 1;
  bool operator==(const Rect&) const = default;
};

// In templates: [x, y, width, height].
template <>
struct FieldCodec<Rect> : PlainCopy<Rect> {
  static void Load(Rect& v, const Json& j, FieldContext& c) {
    Vec4 r(v.x, v.y, v.width, v.height);
    FieldCodec<Vec4>::Load(r, j, c);
    v = {r.x, r.y, r.z, r.w};
  }
  static Json Save(const Rect& v, FieldContext& c) {
    return FieldCodec<Vec4>::Save(Vec4(v.x, v.y, v.width, v.height), c);
  }
};

enum class CameraClear { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
  PLAT_COMPONENT(Camera)
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0;  // cameras draw in ascending depth; higher depth draws on top
  Rect rect;        // normalised viewport rectangle on the screen
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  int cullingMask = ~0;  // layers drawn (bit per layer)
  // Set while what this camera shows on top (an opaque full-screen interface, like a loading
  // overlay) hides the whole screen: the cameras drawn before it are skipped. Not saved.
  bool coversScreen = false;

  // Width over height of the camera's pixel rectangle unless set explicitly.
  float aspect() const;
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0; }

  // The viewport in screen pixels (bottom-left origin).
  Rect pixelRect() const;
  int pixelWidth() const { return int(pixelRect().width); }
  int pixelHeight() const { return int(pixelRect().height); }

  // World to a view space where the camera sits at the origin looking along +z.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  // From the camera through the point on the near plane.
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

  void Fields(FieldVisitor& f) override;

  // The first enabled camera tagged "MainCamera"; failing that, the enabled camera with the
  // lowest depth; null without any.
  static Camera* main();
  // Every camera that exists, enabled or not.
  static const std::vector<Camera*>& All();
  // Active, enabled cameras in drawing order (ascending depth, then creation order).
  static void GetDrawOrder(std::vector<Camera*>& out);
  // Drops from a drawing order the cameras drawn before the last one that covers the screen.
  static void DropCovered(std::vector<Camera*>& drawOrder);

  unsigned long long serial() const { return serial_; }

 private:
  float aspectOverride_ = 0;
  unsigned long long serial_;
};

}  // namespace plat
