#pragma once
// Picks the device's language and loads the dictionary when the game scene opens. Put it on
// the first object of the scene so it wakes before anything looks up a text.
#include <string>

#include "platform/core/component.h"

class VelkoLocalizationInitializer : public plat::Component {
  PLAT_COMPONENT(VelkoLocalizationInitializer)
 public:
  void Awake() override;

  // The start-up work on its own: maps the device language to a code, sets it and loads the
  // dictionary. Errors of the load are logged (with the file they concern) and stop it; the
  // game then runs with untranslated keys. Returns whether the dictionary was loaded.
  static bool Run(const std::string& deviceLanguage, const std::string& logName = "VelkoLocalizationInitializer");
};
