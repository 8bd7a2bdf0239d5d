/*
 * Starts the localizer in a fixed order: reset, set the language, then load. Exceptions derived
 * from std::exception end in the log, and success is read back from the localizer itself.
 */
#include "settings/velko_localization_initializer.h"

#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/services/device_info.h"
#include "settings/language_codes.h"
#include "settings/localization_error.h"
#include "settings/velko_localizer.h"

PLAT_REGISTER_COMPONENT(VelkoLocalizationInitializer);

void VelkoLocalizationInitializer::Awake() {
  Run(plat::DeviceInfo::Instance().Language(), gameObject()->name());
}

bool VelkoLocalizationInitializer::Run(const std::string& deviceLanguage, const std::string& logName) {
  VelkoLocalizer::Reset();
  try {
    VelkoLocalizer::SetCurrentLanguage(LanguageCodeForDeviceLanguage(deviceLanguage));
    VelkoLocalizer::Initialize();
  } catch (const LocalizationError& e) {
    // This handler must stand before the std::exception one, which would otherwise take
    // LocalizationError too, as that derives from std::runtime_error.
    plat::Log::Error(logName, std::string("Texts stay untranslated: ") + e.what());
  } catch (const std::exception& e) {
    // Anything else the file system or the reader throws must not leave the localizer.
    plat::Log::Error(logName, std::string("Texts stay untranslated, the dictionary could not be read: ") + e.what());
  }
  return VelkoLocalizer::IsLoaded();
}
