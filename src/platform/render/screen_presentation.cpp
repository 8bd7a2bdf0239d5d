/*
 * Chooses between direct and offscreen drawing by comparing the screen size with the drawable
 * size, and derives the pointer scale.
 */
#include "platform/render/screen_presentation.h"

#include <algorithm>

namespace plat {

ScreenPresentation PresentationFor(int screenW, int screenH, int drawableW, int drawableH, int pointsW, int pointsH) {
  screenW = std::max(1, screenW);
  screenH = std::max(1, screenH);
  drawableW = std::max(1, drawableW);
  drawableH = std::max(1, drawableH);
  pointsW = std::max(1, pointsW);
  pointsH = std::max(1, pointsH);
  ScreenPresentation p;
  p.offscreen = screenW != drawableW || screenH != drawableH;
  p.destination = {0, 0, drawableW, drawableH};
  // A screen 1080 pixels wide over 540 points gives 2, so x 100 becomes pixel 200.
  p.pointerScale = {float(screenW) / float(pointsW), float(screenH) / float(pointsH)};
  return p;
}

}  // namespace plat
