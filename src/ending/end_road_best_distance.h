#pragma once
// The marker on the end road that stands at the player's best roll-out distance. When a level
// is won it slides to the new best and its lamp row blinks; otherwise it is put there at once.
// It registers itself as the level's best-distance marker.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/tween/tween.h"

namespace plat {
class TextMesh;
class Renderer;
}  // namespace plat

class EndRoadBestDistance : public plat::Component {
  PLAT_COMPONENT(EndRoadBestDistance)
 public:
  static constexpr float kMoveSeconds = 0.75f;
  static constexpr float kBlinkSeconds = 3.0f;
  // Beside the road and a little past the best, so the car that equals it stops at the marker.
  static constexpr float kSideOffset = 4.0f;
  static constexpr float kAheadOffset = 5.0f;

  plat::Ref<plat::GameObject> LampCont;
  plat::Ref<plat::TextMesh> BestDistanceText;

  void Refresh(bool isAnimated);
  // Lamps of the row lit now (for the dump and tests).
  std::vector<bool> LitLamps() const;
  bool IsBlinking() const { return blink_.IsActive(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void CollectLamps();
  void StartBlink();
  std::vector<plat::Renderer*> lamps_;
  plat::Tween blink_;
  int blinkUpdates_ = 0;
};
