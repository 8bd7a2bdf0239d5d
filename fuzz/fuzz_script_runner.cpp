// Scenario scripts: loading checks them, running them steps through what the build offers. A bad
// script fails with a message; nothing in it may crash the runner.
#include "app/script_runner.h"
#include "fuzz_common.h"
#include "platform/core/engine.h"
#include "platform/services/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::Engine* engine = [] {
    plat::PrefStore::Instance().Open(":memory:");
    return new plat::Engine();
  }();
  fuzzing::ResetLog();
  const std::string file = fuzzing::WriteInput("script.json", data, size);
  app::ScriptRunner runner;
  std::string error;
  if (!runner.Load(file, error)) return 0;
  // Steps that only wait would run for ever: a few frames are enough to reach each kind.
  for (int frame = 0; frame < 8; ++frame) {
    if (runner.Advance() != app::ScriptRunner::Status::Running) break;
    engine->Frame(1.0f / 30);
  }
  return 0;
}
