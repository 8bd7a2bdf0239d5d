#pragma once
// A set of named animation states (each a clip) with the state an animator enters first. Loaded
// from JSON files under the content folder by resource path ("anim/Press" is
// content/anim/Press.json) and shared by every animator that names the same file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/anim_clip.h"

namespace plat {

class AnimController {
 public:
  std::string path;
  std::string defaultState;  // the first state when the file names none
  std::vector<AnimClip> states;

  const AnimClip* Find(std::string_view stateName) const;

  // Null (with warnings) when the document is malformed.
  static std::shared_ptr<const AnimController> FromJson(const nlohmann::json& json, const std::string& where);
  // Cached by path; null (with a warning) when the file is missing or malformed.
  static std::shared_ptr<const AnimController> Load(const std::string& resourcePath);
  static void ClearCache();
  // Where resource paths are looked up; the source tree's content/ until set.
  static void SetContentDir(std::string dir);
  static const std::string& ContentDir();
};

using AnimControllerPtr = std::shared_ptr<const AnimController>;

}  // namespace plat
