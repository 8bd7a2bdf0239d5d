#pragma once
// Builds one script from single steps and lists of steps, so a scenario can reuse a sequence.
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace economytest {
inline nlohmann::json Steps(std::initializer_list<nlohmann::json> parts) {
  nlohmann::json out = nlohmann::json::array();
  for (const nlohmann::json& p : parts) {
    if (p.is_array() && (p.empty() || p[0].is_object())) {
      for (const nlohmann::json& s : p) out.push_back(s);
    } else {
      out.push_back(p);
    }
  }
  return out;
}
}  // namespace economytest
