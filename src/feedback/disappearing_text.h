#pragma once
// A world-space label of the road that fades out over DisappearTime seconds and removes itself
// once something has entered (or left, as Action says) its trigger volume. A second passage
// during the fade changes nothing.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"

namespace plat {
class Collider;
class TextMesh;
}  // namespace plat

enum class DisappearAction { OnTriggerEnter = 0, OnTriggerExit = 1 };

class DisappearingText : public plat::Component {
  PLAT_COMPONENT(DisappearingText)
 public:
  plat::Ref<plat::TextMesh> Text;
  float DisappearTime = 3;
  DisappearAction Action = DisappearAction::OnTriggerEnter;

  bool isFading() const { return fading_; }

  void OnTriggerEnter(plat::Collider& other) override;
  void OnTriggerExit(plat::Collider& other) override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void StartFade();
  plat::Coroutine OnDisappear();
  bool fading_ = false;
};
