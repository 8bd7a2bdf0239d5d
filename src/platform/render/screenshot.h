#pragma once
// Screenshots: read the default framebuffer back and write it as a PNG (libpng). The PNG
// reading and writing need no graphics context (tests use them directly).
#include <string>

#include "platform/render/image.h"

namespace plat {

// Writes RGBA8 pixels; rows are top to bottom unless `bottomUp`. False (logged) on failure.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, bool bottomUp = false);
bool WritePng(const std::string& path, const Image& image);
// Reads any PNG into RGBA8 (rows top to bottom). False (logged) on failure.
bool ReadPng(const std::string& path, Image& out);
// Reads the current default framebuffer (needs a current context) and writes it.
bool SaveFramebufferPng(const std::string& path, int width, int height);

// `--screenshot FILE --screenshot-at SECONDS`: one shot, taken on the first frame drawn at or
// after that much unscaled time.
struct ScreenshotRequest {
  std::string path;
  double atSeconds = 0;
  bool pending = false;
  void Set(std::string file, double seconds) {
    path = std::move(file);
    atSeconds = seconds;
    pending = !path.empty();
  }
  bool Due(double unscaledSeconds) const { return pending && unscaledSeconds + 1e-9 >= atSeconds; }
};

}  // namespace plat
