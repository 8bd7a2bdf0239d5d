#pragma once
// A small scene that shows what the renderer does: a lit ground, boxes, cylinders, spheres and
// a ramp casting shadows, a puff of particles and a line of Latin and Japanese text. Used by the
// screenshot test, the render benchmark and for eyeballing changes.
#include <functional>
#include <string>
#include <vector>

namespace plat {

class Scene;

struct DemoSceneOptions {
  int extraObjects = 0;  // more shapes in a grid (the benchmark asks for a few hundred)
  bool text = true;
  bool particles = true;
  // The red box as a dense rounded box (many cells a side, like a car's panels) instead of six
  // quads, in front where its shadow is seen; with `denseBoxCastsEveryCell` its shadow is drawn
  // from all of its cells rather than its coarse shadow triangles.
  bool denseBox = false;
  bool denseBoxCastsEveryCell = false;
  // Sky gradient, distance fog and colour grading as the game's levels have them.
  bool atmosphere = false;
  // When set, RunDemoScreenshot fills it with the program mixes it drew that the renderer's
  // warm-up had not made ahead.
  std::vector<std::string>* unwarmedDraws = nullptr;
  // Called before each frame RunDemoScreenshot draws, with its number (0 is the first).
  std::function<void(int frame)> beforeFrame;
  // Called after the last frame, before the renderer shuts down (the window is still open).
  std::function<void()> afterFrames;
  // The screenshot is due this many frames after the first (when negative: at the last frame).
  int screenshotFrame = -1;
};

void BuildDemoScene(Scene& scene, const DemoSceneOptions& options = {});

// Opens a window of this size, draws the demo for `frames` frames and writes a screenshot.
// `resolutionScale` other than 1 sets the screen resolution to that share of the window (the
// picture is drawn smaller and scaled up to the window). Returns 0 on success, 1 when there is
// no window/context, 2 when the PNG was not written.
int RunDemoScreenshot(const std::string& pngPath, int width, int height, int frames = 3, float resolutionScale = 1.0f,
                      const DemoSceneOptions& options = {});

}  // namespace plat
