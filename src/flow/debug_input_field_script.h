#pragma once
// Makes the debug input field's labels readable only while it is being edited: black while the
// field takes typed text, fully transparent otherwise, so the field stays out of the way.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace plat {
class InputField;
class Text;
}  // namespace plat

class DebugInputFieldScript : public plat::Component {
  PLAT_COMPONENT(DebugInputFieldScript)
 public:
  void Awake() override;
  // After every update, so the colours follow a focus change made this frame.
  void LateUpdate() override;

 private:
  plat::Ref<plat::InputField> field_;
  std::vector<plat::Ref<plat::Text>> labels_;
};
