#pragma once
// Scene-wide lighting settings and the quality switches the renderer reads.
#include "platform/math/types.h"

namespace plat {

// Sky, fog, hemisphere light and colour grading. The defaults are neutral (a flat clear colour,
// no fog, the plain ambient colour, no grading) so a scene without an Atmosphere looks as lit.
struct AtmosphereSettings {
  bool sky = false;                          // cameras that clear to a colour draw the gradient
  Color skyTop{0.43f, 0.76f, 0.96f, 1.0f};
  Color skyHorizon{0.87f, 0.95f, 1.0f, 1.0f};
  float skyCurve = 0.5f;                     // exponent of the blend above the horizon
  bool fog = false;                          // linear by distance from the camera to fogColor
  Color fogColor{0.87f, 0.95f, 1.0f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 220.0f;
  // Hemisphere: ambient light times skyLight on faces looking up, groundLight looking down.
  Color skyLight{1, 1, 1, 1};
  Color groundLight{1, 1, 1, 1};
  float saturation = 1.0f;                   // 1 leaves colours as they are
  float contrast = 1.0f;                     // about mid grey
  Color tint{1, 1, 1, 1};                    // multiplies the final colour
};

struct RenderSettings {
  // Light that reaches every surface from all sides (also where the sun's shadow falls).
  static Color& ambientLight() {
    static Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
    return ambient;
  }
  static AtmosphereSettings& atmosphere() {
    static AtmosphereSettings a;
    return a;
  }
};

// Quality levels: 0 is the cheap one (no shadow map), 1 and above draw shadows.
class QualitySettings {
 public:
  static int GetQualityLevel() { return Level(); }
  static void SetQualityLevel(int level) { Level() = level < 0 ? 0 : level; }
  static bool shadowsEnabled() { return Level() >= 1; }
  // Edge of the square shadow map in texels. Filling it is most of the shadow pass, so it is kept
  // small and fitted tightly around the view instead (see shadow_fit.h): at level 1 a texel is
  // about 6 cm.
  static int shadowMapSize() { return Level() >= 2 ? 2048 : 1024; }
  // Anti-aliasing as a last pass over the world's picture (the interface is drawn after it, sharp).
  // On software GL it costs a fraction of what multisampling does, so it is on at every level.
  static bool& edgeSmoothing() {
    static bool on = true;
    return on;
  }
  // How far in front of the camera shadows are drawn (world units); they fade out before it.
  // The levels' fog starts a little beyond.
  static float& shadowDistance() {
    static float distance = 40.0f;
    return distance;
  }

 private:
  static int& Level() {
    static int level = 1;
    return level;
  }
};

}  // namespace plat
