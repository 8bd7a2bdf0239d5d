/*
 * Keeps one process-wide table of layer names and turns names into layer numbers and bit masks.
 * Lookups, renames and resets all go through Names(), so a rename changes what later calls return,
 * while masks already built keep their bits.
 */
#include "platform/physics/layers.h"

#include "platform/core/log.h"

namespace plat {
namespace {
// The game's layer table. Slots 0..7 follow the engine's built-in numbering.
std::array<std::string, Layers::kCount> BuiltInNames() {
  std::array<std::string, Layers::kCount> n{};
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  n[8] = "Vehicle";
  n[9] = "BonusLevelEnemyCar";
  n[10] = "Road";
  n[11] = "Obstacle";
  n[12] = "Wheel";
  n[13] = "Trigger";
  return n;
}
}  // namespace

std::array<std::string, Layers::kCount>& Layers::Names() {
  static std::array<std::string, kCount> names = BuiltInNames();
  return names;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this test an empty name would match slot 3 of the
  // built-in table.
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    // The lowest slot wins when two share a name.
    if (names[size_t(i)] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Names()[size_t(layer)];
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("Unknown layer \"" + std::string(name) + "\" left out of a mask");
      continue;
    }
    // "Default" and "Vehicle" give 1 | 256 = 257.
    mask |= 1 << layer;
  }
  return mask;
}

void Layers::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    Log::Error("Layer " + std::to_string(layer) + " is out of range");
    return;
  }
  Names()[size_t(layer)] = std::move(name);
}

void Layers::ResetNames() { Names() = BuiltInNames(); }

}  // namespace plat
