#pragma once
// The compiled variants of the lit program (see gl_shaders.h), with their uniform locations
// looked up once. Use() binds a variant and hands it the camera's values the first time it is
// used for that camera, so switching between variants inside a camera costs one glUseProgram.
#include <array>
#include <cstdint>

#include "platform/math/types.h"
#include "platform/render/gl_shaders.h"

namespace plat::gl {

// What every lit variant reads, the same for all items of one camera.
struct LitCameraValues {
  Mat4 viewProj{1.0f};
  Mat4 shadowMatrix{1.0f};
  Vec3 cameraPos{0};
  Vec3 ambient{0}, skyLight{1}, groundLight{1};
  Vec3 lightDir{0, -1, 0}, lightColor{0};
  float shadowStrength = 0;
  Vec3 fogColor{1};
  Vec2 fogRange{0};  // start, 1 / (end - start)
  Vec3 grade{1, 1, 0};
  Vec3 tint{1};
};

class LitPrograms {
 public:
  // Compiles every variant; false (logged) when one fails.
  bool Init();
  void Shutdown();
  // Starts a camera: every variant takes these values on its next Use().
  void BeginCamera(const LitCameraValues& values);
  // Binds the variant for these LitFeature bits (0 when it failed to compile).
  unsigned Use(unsigned features);

 private:
  struct Locations {
    int viewProj = -1, shadowMatrix = -1, cameraPos = -1, ambient = -1, skyLight = -1, groundLight = -1;
    int lightDir = -1, lightColor = -1, shadowStrength = -1, fogColor = -1, fogRange = -1, grade = -1, tint = -1;
    int texture = -1, shadowMap = -1;
  };
  struct Variant {
    unsigned program = 0;
    Locations at;
    std::uint64_t camera = 0;  // the camera whose values it holds
  };
  void Upload(Variant& v) const;

  std::array<Variant, kLitVariantCount> variants_{};
  LitCameraValues values_;
  std::uint64_t camera_ = 0;
};

// Features that change nothing for this combination are dropped (an unlit item has no shadow),
// so equal programs share one slot.
unsigned CanonicalLitFeatures(unsigned features);

}  // namespace plat::gl
