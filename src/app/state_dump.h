#pragma once
// The game's state as JSON, for --dump-state and the script's dump step. Every field is always
// present; a subsystem that does not exist yet gives null or an empty list.
#include <string>

#include <nlohmann/json.hpp>

namespace app {

nlohmann::json BuildStateDump();
// Writes the dump; false (logged) when the file cannot be written.
bool WriteStateDump(const std::string& path);

}  // namespace app
