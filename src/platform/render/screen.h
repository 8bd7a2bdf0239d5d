#pragma once
// What the game knows about the screen: its size in pixels and whether it is full-screen.
//
// The screen size is what the cameras and the interface lay themselves out for. The window
// reports its drawable size through SetWindowSize; without a set resolution the screen simply
// follows it. A set resolution (SetSize / SetResolution while a window is open, as a phone
// lowers its rendering resolution) makes the renderer draw at that size and scale the picture
// up to fill the window. When the window is resized afterwards, the resolution keeps its share
// of the window on each axis (0.8 of the window stays 0.8 of the window), so the picture keeps
// filling the window without bars.
//
// A headless run keeps the reference size the interface was laid out for (portrait
// 1080 x 1920), which the state dump reports; there SetSize only changes the numbers.
#include <cmath>

namespace plat {

class Screen {
 public:
  static constexpr int kHeadlessWidth = 1080;
  static constexpr int kHeadlessHeight = 1920;

  static int width() { return State().width; }
  static int height() { return State().height; }
  static float aspect() { return State().height > 0 ? float(State().width) / State().height : 1.0f; }
  static bool fullScreen() { return State().fullScreen; }
  // Dots per inch as the device reports it (0 when unknown).
  static float dpi() { return State().dpi; }
  // The window's drawable size in pixels (0 x 0 without a window).
  static int windowWidth() { return State().windowWidth; }
  static int windowHeight() { return State().windowHeight; }
  // A resolution other than the window's own is in force (the renderer scales it to the window).
  static bool resolutionSet() { return State().shareX > 0; }

  // The game's resolution request. With a window open, a size other than the window's becomes
  // the rendering resolution; the window's own size goes back to following the window.
  static void SetSize(int w, int h) {
    Data& s = State();
    s.width = w > 0 ? w : 1;
    s.height = h > 0 ? h : 1;
    const bool hasWindow = s.windowWidth > 0 && s.windowHeight > 0;
    if (hasWindow && (s.width != s.windowWidth || s.height != s.windowHeight)) {
      s.shareX = double(s.width) / s.windowWidth;
      s.shareY = double(s.height) / s.windowHeight;
    } else {
      s.shareX = s.shareY = 0;
    }
  }
  static void SetResolution(int w, int h, bool fullScreen) {
    SetSize(w, h);
    SetFullScreen(fullScreen);
  }
  // Set by the window when it opens or its drawable size changes.
  static void SetWindowSize(int w, int h) {
    Data& s = State();
    s.windowWidth = w > 0 ? w : 1;
    s.windowHeight = h > 0 ? h : 1;
    if (s.shareX > 0) {
      s.width = ShareOf(s.windowWidth, s.shareX);
      s.height = ShareOf(s.windowHeight, s.shareY);
    } else {
      s.width = s.windowWidth;
      s.height = s.windowHeight;
    }
  }
  // The edges of the screen that a notch, rounded corners or the system's gesture bar cover, in
  // pixels; what must be read or pressed stays inside them (platform/ui/safe_area.h). None on a
  // desktop window; `--safe-insets` gives a phone's.
  struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
  };
  static Insets safeInsets() { return State().safe; }
  static void SetSafeInsets(const Insets& insets) { State().safe = insets; }
  static void SetFullScreen(bool on) { State().fullScreen = on; }
  static void SetDpi(float dpi) { State().dpi = dpi; }
  static void ResetToHeadless() {
    State() = {};
  }

 private:
  struct Data {
    int width = kHeadlessWidth;
    int height = kHeadlessHeight;
    bool fullScreen = false;
    float dpi = 0;
    int windowWidth = 0, windowHeight = 0;
    // The set resolution as a share of the window on each axis (0: none set).
    double shareX = 0, shareY = 0;
    Insets safe;
  };
  static int ShareOf(int windowPixels, double share) {
    const long v = std::lround(windowPixels * share);
    return v > 0 ? int(v) : 1;
  }
  static Data& State() {
    static Data data;
    return data;
  }
};

}  // namespace plat
