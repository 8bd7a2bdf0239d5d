#include "platform/resources/asset_preparers.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_clips.h"
#include "platform/render/mesh_generators.h"
#include "platform/resources/resources.h"

namespace plat {
namespace {
using Json = nlohmann::json;

// Clip names are short words; longer strings (paths, texts) are not worth comparing.
constexpr size_t kLongestClipName = 48;

// Any object with a string "shape" is a mesh description; any short string may name a clip.
void PrepareValue(const Json& value) {
  if (value.is_object()) {
    if (auto kind = value.find("shape"); kind != value.end() && kind->is_string()) {
      meshgen::Prepare(value);
      return;
    }
    for (const auto& item : value) PrepareValue(item);
  } else if (value.is_array()) {
    for (const auto& item : value) PrepareValue(item);
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() <= kLongestClipName) AudioClips::Prepare(text);
  }
}
}  // namespace

void InstallAssetPreparers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Resources::AddPreparer([](const Json& component) {
    // Only a head start: whatever goes wrong here is reported when the object is built.
    try {
      PrepareValue(component);
    } catch (const std::exception&) {
    }
  });
}

}  // namespace plat
