// Template files as the game reads them: parsing, nested templates, field loading and building
// the objects. A broken template must come back as a logged failure, never a crash.
#include "fuzz_common.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::Engine* engine = [] {
    plat::Resources::SetContentDir(fuzzing::Scratch().string());
    return new plat::Engine();
  }();
  fuzzing::ResetLog();
  // A nested template the input may name, so expansion and overrides are reached too.
  static const bool nested = [] {
    const std::string piece = R"({"name": "Piece", "components": [{"type": "Transform"}], "children": [{"name": "Part"}]})";
    fuzzing::WriteInput("fuzz/piece.json", reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
    return true;
  }();
  (void)nested;
  fuzzing::WriteInput("fuzz/input.json", data, size);
  plat::Resources::ClearCache();
  if (plat::TemplatePtr t = plat::Resources::Load("fuzz/input")) {
    if (plat::GameObject* o = plat::Resources::Instantiate(*t)) engine->scene().Destroy(o);
    engine->Frame(1.0f / 60);
  }
  return 0;
}
