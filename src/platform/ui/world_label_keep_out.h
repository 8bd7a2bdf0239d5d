#pragma once
// Put on an interface rectangle that words standing in the world must never cross: the
// roll-out distance counter and the coin counts at the top of the view, the nitro gauge and
// button at its bottom. Labels on the road
// ("40", "3x", the best-distance sign) move with the camera, so no fixed place on the screen
// stays clear of them; instead a world label whose box on the screen touches a shown keep-out
// rectangle is not drawn that frame. The rectangles carry plates, so the label reads as passing
// under the counter, and the counter itself is never crossed, whatever the camera does.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/render/bounds.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

class Camera;

class WorldLabelKeepOut : public Component {
  PLAT_COMPONENT(WorldLabelKeepOut)
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Whether a box on the screen (pixels, top-left origin) touches a shown keep-out rectangle.
  static bool Crosses(const UiRect& box);
  // The shown keep-out rectangles now (for the state dump).
  static void ShownRects(std::vector<UiRect>& out);

 private:
  bool InForce() const;
  static std::vector<WorldLabelKeepOut*>& Registry();
};

// The part of the screen (pixels, top-left origin) that a box in the world covers seen by this
// camera: the corners of `localBox` under `localToWorld`, projected. False when a corner lies
// behind the camera (the box is then not judged).
bool ScreenBoxOf(const Camera& camera, const Bounds& localBox, const Mat4& localToWorld, UiRect& out);

}  // namespace plat
