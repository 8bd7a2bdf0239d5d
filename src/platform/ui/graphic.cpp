/*
 * Hands a graphic's colour and raycast flag to a field visitor.
 */
#include "platform/ui/graphic.h"

#include "platform/core/fields.h"

namespace plat {

void Graphic::Fields(FieldVisitor& f) {
  f("color", color);
  f("raycastTarget", raycastTarget);
}

}  // namespace plat
