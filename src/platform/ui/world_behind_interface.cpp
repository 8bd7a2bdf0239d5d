/*
 * Undoes the camera's perspective: takes a rectangle's centre in pixels and finds the local x and
 * y that project there at the object's present depth.
 */
#include "platform/ui/world_behind_interface.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace plat {
PLAT_REGISTER_COMPONENT(WorldBehindInterface);

void WorldBehindInterface::LateUpdate() {
  GameObject* parent = gameObject()->parent();
  const Camera* camera = parent ? parent->GetComponent<Camera>() : nullptr;
  const RectTransform* spot = target.get();
  if (!camera || !spot || camera->orthographic || Screen::width() <= 0 || Screen::height() <= 0) return;
  const UiRect r = spot->screenRect();
  // Screen pixels (top-left origin) to -1..1 across the view, y up.
  const float nx = 2.0f * (r.x + r.width * 0.5f) / float(Screen::width()) - 1.0f;
  const float ny = 1.0f - 2.0f * (r.y + r.height * 0.5f) / float(Screen::height());
  Transform& t = transform();
  const float depth = t.localPosition().z;
  // Pi over 360 halves the angle and turns degrees into radians. A field of view of 60 gives tan
  // 30 = 0.577, so at depth 10 and ny = 0.5 the object goes to y = 2.89.
  const float tanHalf = std::tan(camera->fieldOfView * 3.14159265f / 360.0f);
  t.SetLocalPosition({nx * tanHalf * camera->aspect() * depth, ny * tanHalf * depth, depth});
}

}  // namespace plat
