/*
 * Examines the JSON tree of a car template without instantiating it and reports the first problem
 * found as text. CarTemplateProblem runs its checks one after another, using small helpers that
 * search components, walk children or resolve a path, and CheckCarTemplate turns that text into a
 * log entry and a yes or no. The helpers treat a missing or non-array list as empty.
 */
#include "drivers/car_template_check.h"

#include <string_view>

#include "platform/core/log.h"
#include "platform/resources/template.h"

namespace {
using Json = nlohmann::json;

bool HasComponent(const Json& node, std::string_view type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return false;
  for (const Json& c : *it) {
    if (c.is_object() && c.value("type", std::string()) == type) return true;
  }
  return false;
}

// Returns the first match in list order, as a pointer into the template's own JSON, so it is valid
// only while that template lives unchanged.
const Json* VehicleComponent(const Json& node) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const Json& c : *it) {
    if (!c.is_object()) continue;
    std::string type = c.value("type", std::string());
    if (type == "CarController" || type == "TruckController" || type == "VehicleController") return &c;
  }
  return nullptr;
}

template <class Test>
bool AnyNode(const Json& node, const Test& test) {
  if (test(node)) return true;
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return false;
  for (const Json& child : *it) {
    if (child.is_object() && AnyNode(child, test)) return true;
  }
  return false;
}

// The node at a path of child names from the root ("" is the root).
const Json* NodeAt(const Json& root, const std::string& path) {
  const Json* node = &root;
  size_t start = 0;
  // For "Body/COM" the first pass finds the slash at 4, takes "Body" and sets start to 5; the
  // second finds no slash, takes "COM" and leaves the loop. Among children of equal name the first
  // one wins.
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Json* next = nullptr;
    auto it = node->find("children");
    if (it != node->end() && it->is_array()) {
      for (const Json& child : *it) {
        if (child.is_object() && child.value("name", std::string()) == part) {
          next = &child;
          break;
        }
      }
    }
    if (!next) return nullptr;
    node = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return node;
}
}  // namespace

std::string CarTemplateProblem(const plat::Template& t) {
  const std::string who = "Car template \"" + t.path + "\"";
  const Json& root = t.root;
  if (!root.is_object()) return who + " is empty";
  if (!HasComponent(root, "Rigidbody")) return who + " has no physics body (Rigidbody) on its root";
  const Json* vehicle = VehicleComponent(root);
  if (!vehicle) return who + " has no CarController on its root";
  bool drawn = AnyNode(root, [](const Json& n) { return HasComponent(n, "MeshRenderer"); });
  if (!drawn) return who + " has no renderer (MeshRenderer) in its tree";
  // COM is read from the vehicle component as a path string, and that path must also lead to a
  // node in the tree.
  auto com = vehicle->find("COM");
  if (com == vehicle->end() || !com->is_string()) return who + " names no COM marker";
  if (!NodeAt(root, com->get<std::string>())) return who + " has no COM marker at \"" + com->get<std::string>() + "\"";
  return "";
}

bool CheckCarTemplate(const plat::Template& t) {
  std::string problem = CarTemplateProblem(t);
  if (problem.empty()) return true;
  plat::Log::Error(problem + "; the level cannot start with it");
  return false;
}
