#pragma once
// Interface pictures drawn from shapes written as text (content/ui/icons.json), registered in
// the sprite library under their names before any scene loads. A file:
//   {"icons": {"Play": {"size": 128, "border": [0, 0, 0, 0], "shapes": [
//       {"polygon": [[40, 28], [100, 64], [40, 100]], "color": "#ffffff"}]}}}
// Shapes paint in order over a transparent square of `size` pixels (top-left origin, y down):
//   {"circle": [cx, cy], "r": R}
//   {"ring": [cx, cy], "r": R, "width": W, "from": A, "to": B}   arc in degrees, 0 = right,
//                                                                   90 = down; omit for a full ring
//   {"rect": [x, y, w, h], "radius": R, "angle": A}               rounded, turned about its centre
//   {"polygon": [[x, y], ...]}
//   {"line": [[x1, y1], [x2, y2]], "width": W}                     round ends
// Every shape takes "color" (default white) and "cut": true, which erases instead of painting.
// "border" (left, top, right, bottom pixels) is what a sliced image keeps unstretched.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/image.h"

namespace plat {

// Draws one icon description; null (logged with `name`) when it is malformed.
std::shared_ptr<Image> DrawVectorIcon(const std::string& name, const nlohmann::json& icon);
// Reads the file and registers every icon as a sprite; returns how many were registered.
// Without `draw` the sprites keep their names and sizes over a blank image (runs that never show
// a picture need not spend the time).
int LoadVectorIcons(const std::string& path, bool draw = true);

}  // namespace plat
