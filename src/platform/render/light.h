#pragma once
// A directional light (the sun): it shines along its transform's forward. The renderer uses the
// first active one for lighting and its shadow map.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace plat {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
  PLAT_COMPONENT(Light)
 public:
  Light();
  ~Light() override;

  Color color = Color::White();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.8f;  // 0: shadows invisible, 1: full shade

  Vec3 direction() const;  // the way the light travels (world)
  void Fields(FieldVisitor& f) override;

  // The light the renderer uses: the first active, enabled one; null without any.
  static Light* main();
  static const std::vector<Light*>& All();
};

}  // namespace plat
