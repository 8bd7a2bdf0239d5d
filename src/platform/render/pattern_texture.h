#pragma once
// Repeating textures drawn from a few parameters, as templates describe them: no image files.
//   {"pattern": "grain",   "color": "#4b505c", "grain": 0.06}
//   {"pattern": "lanes",   "color": "#4b505c", "line": "#f4f4f4", "grain": 0.05}  // one tile: dashed
//                                                    centre line and solid edge lines, u across
//   {"pattern": "gravel",  "color": "#b68d5f", "grain": 0.1}
//   {"pattern": "checker", "color": "#1b1b1b", "line": "#ffffff", "cells": 8}
//   {"pattern": "stripes", "color": "#e84545", "line": "#ffffff", "cells": 2}  // bands along v
//   {"pattern": "water",   "color": "#1f78c8", "line": "#5fb4ec"}
//   {"pattern": "blob",    "color": "#000000", "softness": 0.6}  // a soft patch, clear at the rim
//                                                    (its colour's alpha at the middle); no repeat
// "size" (pixels, default 128) is the tile's edge. Equal descriptions share one image.
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/render/image.h"

namespace plat {

// Null, with a warning, for an unknown pattern or a description that is not an object.
std::shared_ptr<Image> PatternTexture(const nlohmann::json& description);

}  // namespace plat
