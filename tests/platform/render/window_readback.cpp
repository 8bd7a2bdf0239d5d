// Reads back the demo child's window through the X server (the screenshot test compares it
// with what the renderer drew). Kept apart: Xlib's macros clash with GoogleTest's names.
#include "window_readback.h"

#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#ifdef PLIMTOR_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include "platform/render/screenshot.h"

namespace plat::test {

// The pixels of the window the current GL context draws into, as the X server has them.
bool SaveWindowAsShown(const std::string& path) {
#ifdef PLIMTOR_TEST_X11
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  XSync(display, False);
  XImage* shot = XGetImage(display, info.info.x11.window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!shot) return false;
  std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(shot, x, y);
      unsigned char* o = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      o[0] = (p >> 16) & 0xff;
      o[1] = (p >> 8) & 0xff;
      o[2] = p & 0xff;
      o[3] = 255;
    }
  XDestroyImage(shot);
  return plat::WritePng(path, w, h, rgba.data(), false);
#else
  (void)path;
  return false;
#endif
}

}  // namespace plat::test
