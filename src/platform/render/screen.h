#pragma once
// What the game knows about the screen: its size in pixels and whether it is full-screen. The
// window sets it when it opens or is resized; a headless run keeps the reference size the
// interface was laid out for (portrait 1080 x 1920), which the state dump reports.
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

  // Set by the window (or by a headless run's command line).
  static void SetSize(int w, int h) {
    State().width = w > 0 ? w : 1;
    State().height = h > 0 ? h : 1;
  }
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
  };
  static Data& State() {
    static Data data;
    return data;
  }
};

}  // namespace plat
