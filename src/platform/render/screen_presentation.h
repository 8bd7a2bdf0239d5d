#pragma once
// How the picture drawn at the screen size reaches the window, and how window points map back
// to screen pixels. GL-free: the renderer and the input wiring both ask it.
//
// The picture always fills the window's drawable area (a set resolution follows the window's
// shape, see Screen), so the destination is the whole drawable area and the pointer scale is
// the plain per-axis ratio of screen pixels to window points.
#include "platform/math/types.h"

namespace plat {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct ScreenPresentation {
  // Draw offscreen at the screen size and scale into the window; false: draw straight into the
  // window (the screen is the window's own size).
  bool offscreen = false;
  // Where the picture lands, in drawable pixels with the origin bottom-left.
  PixelRect destination;
  // Multiplies a pointer position in window points to give screen pixels.
  Vec2 pointerScale{1, 1};
};

// Sizes: the screen (Screen::width/height), the window's drawable area in pixels and the window
// in points (what pointer events report; larger than the points on high-density displays).
// Zero or negative sizes count as 1 so nothing divides by zero.
ScreenPresentation PresentationFor(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight,
                                   int windowPointsWidth, int windowPointsHeight);

}  // namespace plat
