#pragma once
// Put on an interface rectangle that words standing in the world must never cross: the
// roll-out distance counter and the coin counts at the top of the view, the nitro gauge and
// button at its bottom. Labels on the road
// ("40", "3x", the best-distance sign) move with the camera, so no fixed place on the screen
// stays clear of them; instead a world label whose box on the screen touches a shown keep-out
// rectangle is not drawn that frame. The rectangles carry plates, so the label reads as passing
// under the counter, and the counter itself is never crossed, whatever the camera does.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/render/bounds.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

class Camera;
class TextMesh;

class WorldLabelKeepOut : public Component {
  PLAT_COMPONENT(WorldLabelKeepOut)
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Whether a box on the screen (pixels, top-left origin) touches a shown keep-out rectangle.
  static bool Crosses(const UiRect& box);
  // Whether a world label whose box on the screen seen by `camera` is `box` is left out this
  // frame: it touches a shown keep-out rectangle, or it is ranked (WorldLabelRank) and gives
  // way to a ranked label it would cross.
  static bool Hides(const TextMesh& label, const Camera& camera, const UiRect& box);
  // The shown keep-out rectangles now (for the state dump).
  static void ShownRects(std::vector<UiRect>& out);

 private:
  bool InForce() const;
  // Weak, so a scene torn down without lifecycle calls leaves nothing dangling here.
  static std::vector<Ref<WorldLabelKeepOut>>& Registry();
};

// Put on a world label that takes its turn with the other ranked labels near it (the end road's
// painted rows, the barriers' multipliers, the best-distance sign): where two of them would
// cross on the screen, only one is drawn that frame, the one of the higher rank or, of equal
// rank, the one nearer the camera (it stands in front). The best-distance sign ranks above the
// rows, so "BEST" and its distance always read whole; a word hidden by a counter takes no room.
class WorldLabelRank : public Component {
  PLAT_COMPONENT(WorldLabelRank)
 public:
  int rank = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

 private:
  friend class WorldLabelKeepOut;
  static std::vector<Ref<WorldLabelRank>>& Registry();
  static inline std::uint64_t registryVersion_ = 0;
};

// The part of the screen (pixels, top-left origin) that a box in the world covers seen by this
// camera: the corners of `localBox` under `localToWorld`, projected. False when a corner lies
// behind the camera (the box is then not judged).
bool ScreenBoxOf(const Camera& camera, const Bounds& localBox, const Mat4& localToWorld, UiRect& out);

}  // namespace plat
