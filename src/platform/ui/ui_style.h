#pragma once
// The interface's one palette and one type scale, read from content/ui/style.json before any
// scene loads:
//   {"palette": {"main": "#2dc653", "panel": "#1b1f3a", ...},
//    "type": {"title": 120, "heading": 64, "body": 44}}
// Templates name them instead of spelling values out: a colour "@main" or "@panel/80" (80 %
// opacity, see platform/core/named_colors.h), a label "textStyle": "heading" (its font size,
// and its largest size when it fits itself to its box).
#include <optional>
#include <string>

namespace plat {

class UiStyle {
 public:
  // Replaces the palette and the type scale with the file's; returns false (logged) when the
  // file cannot be read, keeping what was there.
  static bool Load(const std::string& path);
  static std::optional<int> FontSize(const std::string& style);
  static void Clear();
};

}  // namespace plat
