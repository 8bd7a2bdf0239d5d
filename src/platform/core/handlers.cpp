/*
 * Keeps a process-wide table from names to callable handlers, and reads their JSON arguments
 * leniently: a missing or wrongly typed argument gives the fallback instead of an error.
 */
#include "platform/core/handlers.h"

#include <map>

#include "platform/core/log.h"
#include "platform/math/scalar.h"

namespace plat {
namespace {
std::map<std::string, HandlerRegistry::Handler, std::less<>>& Table() {
  // Built on first use, so handlers can be registered during static initialisation; std::less<>
  // lets a string_view be looked up without making a string.
  static std::map<std::string, HandlerRegistry::Handler, std::less<>> table;
  return table;
}
}  // namespace

float HandlerCall::FloatArg(size_t i, float fallback) const {
  return i < args.size() && args[i].is_number() ? math::ClampToFloat(args[i].get<double>(), fallback) : fallback;
}
int HandlerCall::IntArg(size_t i, int fallback) const {
  return i < args.size() && args[i].is_number() ? math::ClampToInt(args[i].get<double>(), fallback) : fallback;
}
// Only a JSON boolean counts: the number 1 gives the fallback.
bool HandlerCall::BoolArg(size_t i, bool fallback) const {
  return i < args.size() && args[i].is_boolean() ? args[i].get<bool>() : fallback;
}
std::string HandlerCall::StringArg(size_t i, std::string fallback) const {
  return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : fallback;
}

// A name registered twice keeps the later handler.
void HandlerRegistry::Register(std::string name, Handler handler) { Table()[std::move(name)] = std::move(handler); }

bool HandlerRegistry::Has(std::string_view name) { return Table().count(name) > 0; }

bool HandlerRegistry::Call(std::string_view name, const std::vector<nlohmann::json>& args, GameObject* caller) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    Log::Error("No handler named \"" + std::string(name) + "\"");
    return false;
  }
  // The HandlerCall refers to args without copying, so a handler must not keep it after returning.
  it->second(HandlerCall{args, caller});
  return true;
}

std::vector<std::string> HandlerRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [k, v] : Table()) names.push_back(k);
  return names;
}

}  // namespace plat
