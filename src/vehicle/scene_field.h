#pragma once
// Two small value types of the vehicle package's data: a layer number and a scene named by
// its name. In templates a SceneField is written as the scene's name ("Game") or as
// {"SceneAsset": "...", "SceneName": "Game"}; a Layer as its number.
#include <string>

#include "platform/core/fields.h"

struct Layer {
  int value = 0;
  operator int() const { return value; }
};

struct SceneField {
  // Authoring-time reference; nothing reads it at run time.
  std::string SceneAsset;
  std::string SceneName;
  operator const std::string&() const { return SceneName; }
};

namespace plat {
template <>
struct FieldCodec<Layer> : PlainCopy<Layer> {
  static void Load(Layer& v, const Json& j, FieldContext&) {
    if (j.is_number_integer()) v.value = j.get<int>();
  }
  static Json Save(const Layer& v, FieldContext&) { return v.value; }
};

template <>
struct FieldCodec<SceneField> : PlainCopy<SceneField> {
  static void Load(SceneField& v, const Json& j, FieldContext&) {
    if (j.is_string()) {
      v.SceneName = j.get<std::string>();
    } else if (j.is_object()) {
      v.SceneAsset = j.value("SceneAsset", std::string());
      v.SceneName = j.value("SceneName", std::string());
    }
  }
  static Json Save(const SceneField& v, FieldContext&) {
    return Json{{"SceneAsset", v.SceneAsset}, {"SceneName", v.SceneName}};
  }
};
}  // namespace plat
