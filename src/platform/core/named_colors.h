#pragma once
// Colours that templates name instead of spelling out: "@main" is the palette's main-action
// green, "@panel/80" the panel colour at 80 % opacity. The interface's style table fills the
// names before any scene loads (platform/ui/ui_style.h), so one change of a palette entry
// recolours every screen that names it.
#include <string>
#include <string_view>

#include "platform/math/types.h"

namespace plat {

class NamedColors {
 public:
  static void Set(const std::string& name, const Color& color);
  static void Clear();
  static bool Has(const std::string& name);
  // "@name" or "@name/NN" with NN the opacity in percent (0 to 100). False, leaving `out` as it
  // was, when the reference is malformed or names no colour.
  static bool Resolve(std::string_view reference, Color& out);
};

}  // namespace plat
