#pragma once
// Small parts of the bonus level's scene and road pieces.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Text;
class UiImage;
}  // namespace plat

// On the bonus result: the level's own button gives way to the continue button.
class BonusLevelChecker : public plat::Component {
  PLAT_COMPONENT(BonusLevelChecker)
 public:
  plat::Ref<plat::GameObject> ContinueButton;
  plat::Ref<plat::GameObject> BonusLevelButton;
  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override;
};

// Shows the level caption in place of the panel's first child. Enabled while a bonus level is
// in play; disabled again, it gives the first child back, so the next regular level reads its
// number.
class BonusLevelLevelInfo : public plat::Component {
  PLAT_COMPONENT(BonusLevelLevelInfo)
 public:
  plat::Ref<plat::GameObject> LevelInfoText;
  std::vector<plat::Ref<plat::Text>> Leveltexts;
  std::vector<plat::Ref<plat::UiImage>> ActiveImages;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(plat::FieldVisitor& f) override;
};

// A road piece of a bonus level; without WithCameraTarget its camera switch goes.
class BonusLevelRoad : public plat::Component {
  PLAT_COMPONENT(BonusLevelRoad)
 public:
  bool WithCameraTarget = true;
  plat::Ref<plat::GameObject> CameraTarget;
  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;
};
