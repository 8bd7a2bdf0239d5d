// The localization dictionary: any text either loads or raises the localizer's own error.
#include "fuzz_common.h"
#include "settings/localization_error.h"
#include "settings/velko_localizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Scratch();
  fuzzing::ResetLog();
  static const std::vector<std::string> languages = {"en", "de", "ja", "ru", "zhcn"};
  try {
    auto texts = VelkoLocalizer::ParseDictionary(std::string_view(reinterpret_cast<const char*>(data), size), "en",
                                                 languages, "fuzz.json");
    (void)texts;
  } catch (const LocalizationError&) {
    // the localizer reports a broken dictionary this way, by design
  }
  return 0;
}
