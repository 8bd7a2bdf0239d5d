/*
 * Declares a component with a single label reference, exposed through Fields and given its text in
 * Start.
 */
#pragma once
// The boot scene's loading label.
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Text;
}

class SceneLoadingLocalizer : public plat::Component {
  PLAT_COMPONENT(SceneLoadingLocalizer)
 public:
  plat::Ref<plat::Text> LoadingText;

  void Start() override;
  void Fields(plat::FieldVisitor& f) override;
};
