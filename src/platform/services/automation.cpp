/*
 * Holds the callbacks that subsystems register by name and hands them to whoever drives the run.
 * Registration and lookup share one state object, reached through A(). Registering a name again
 * replaces its earlier callback.
 */
#include "platform/services/automation.h"

namespace plat {
namespace {
struct AutomationState {
  std::map<std::string, std::function<nlohmann::json()>> sections;
  std::map<std::string, std::function<bool(std::string_view)>> conditions;
  Automation::Actions actions;
  std::function<bool(int)> autoplay;
};
// Built on first call, so registration works even during another file's static initialisation.
AutomationState& A() {
  static AutomationState state;
  return state;
}
}  // namespace

void Automation::SetDumpSection(const std::string& name, std::function<Json()> provider) {
  A().sections[name] = std::move(provider);
}

std::optional<nlohmann::json> Automation::DumpSection(const std::string& name) {
  auto it = A().sections.find(name);
  // An unknown name and an empty provider both give no section; otherwise the provider runs anew
  // on each call.
  if (it == A().sections.end() || !it->second) return std::nullopt;
  return it->second();
}

void Automation::SetCondition(const std::string& name, std::function<bool(std::string_view)> test) {
  A().conditions[name] = std::move(test);
}

bool Automation::HasCondition(const std::string& name) { return A().conditions.count(name) > 0; }

bool Automation::TestCondition(const std::string& name, std::string_view arg) {
  auto it = A().conditions.find(name);
  return it != A().conditions.end() && it->second(arg);
}

Automation::Actions& Automation::actions() { return A().actions; }

void Automation::SetAutoplay(std::function<bool(int)> step) { A().autoplay = std::move(step); }
const std::function<bool(int)>& Automation::autoplay() { return A().autoplay; }

// The state object itself stays, so references from actions() and autoplay() remain valid but now
// see empty callbacks.
void Automation::Clear() { A() = AutomationState{}; }

}  // namespace plat
