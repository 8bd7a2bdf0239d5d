/*
 * Keeps each Light in a shared list for its whole lifetime and picks the sun from that list.
 */
#include "platform/render/light.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/render/instance_list.h"

namespace plat {

PLAT_REGISTER_COMPONENT(Light);

Light::Light() { InstanceList<Light>::Add(this); }
Light::~Light() { InstanceList<Light>::Remove(this); }

const std::vector<Light*>& Light::All() { return InstanceList<Light>::All(); }

Vec3 Light::direction() const { return transform().forward(); }

void Light::Fields(FieldVisitor& f) {
  f("color", color);
  f("intensity", intensity);
  f("shadows", shadows);
  f("shadowStrength", shadowStrength);
}

// First means list order, which removal can change: with A, B, C, destroying A moves C to the
// front.
Light* Light::main() {
  for (Light* l : All())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace plat
