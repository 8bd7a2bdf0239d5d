#pragma once
// Scene-wide lighting settings and the quality switches the renderer reads.
#include "platform/math/types.h"

namespace plat {

struct RenderSettings {
  // Light that reaches every surface from all sides (also where the sun's shadow falls).
  static Color& ambientLight() {
    static Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
    return ambient;
  }
};

// Quality levels: 0 is the cheap one (no shadow map), 1 and above draw shadows.
class QualitySettings {
 public:
  static int GetQualityLevel() { return Level(); }
  static void SetQualityLevel(int level) { Level() = level < 0 ? 0 : level; }
  static bool shadowsEnabled() { return Level() >= 1; }
  // Edge of the square shadow map in texels.
  static int shadowMapSize() { return Level() >= 2 ? 4096 : 2048; }
  // How far from the camera shadows are drawn (world units).
  static float& shadowDistance() {
    static float distance = 60.0f;
    return distance;
  }

 private:
  static int& Level() {
    static int level = 1;
    return level;
  }
};

}  // namespace plat
