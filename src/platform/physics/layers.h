#pragma once
// The 32 named layers. Scene objects carry a layer number; ray casts take masks built from names;
// the world's collision matrix says which layers touch.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plat {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  // Every layer except "Ignore Raycast": what a ray cast sees when no mask is given.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
  static constexpr int kAllLayers = ~0;

  // Number of the layer with that name, or -1.
  static int NameToLayer(std::string_view name);
  // Name of the layer, or "" for an unnamed or out-of-range slot.
  static const std::string& LayerToName(int layer);
  // Mask with the bits of the named layers; unknown names are skipped with a warning.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(Names... names) {
    return GetMask({std::string_view(names)...});
  }
  // Names a slot (project settings); an empty name frees it.
  static void SetLayerName(int layer, std::string name);
  // Back to the game's built-in table.
  static void ResetNames();

 private:
  static std::array<std::string, kCount>& Names();
};

}  // namespace plat
