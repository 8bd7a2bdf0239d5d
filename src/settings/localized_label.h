#pragma once
// A label that shows the dictionary's text for its key, filled as it first
// becomes active (so a label shown later never shows its key). Put it beside
// the Text of any fixed label ("play", "sound", ...), or the TextMesh of a label on the road, so
// the label follows the device language.
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"

class LocalizedLabel : public plat::Component {
  PLAT_COMPONENT(LocalizedLabel)
 public:
  std::string Key;

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;
};
