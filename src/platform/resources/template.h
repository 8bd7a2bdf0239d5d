#pragma once
// A template: a tree of scene objects stored as JSON under content/, named by its resource path
// (the file's path without ".json"). Nested templates are expanded when the template is loaded,
// so instantiation only walks one tree.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace plat {

struct Template {
  std::string path;       // resource path, e.g. "cars/Car_00"
  nlohmann::json root;    // the expanded root node
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace plat
