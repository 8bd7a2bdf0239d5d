/*
 * Moves RGBA8 pixels between memory, PNG files and the window's framebuffer with libpng's
 * simplified interface. Both the Image overload and the framebuffer capture end in the raw-pointer
 * WritePng; the capture passes its rows bottom-up, as OpenGL returns them.
 */
#include "platform/render/screenshot.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>
#include <png.h>

#include "platform/core/log.h"

namespace plat {

bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, bool bottomUp) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Error("screenshot: nothing to write to " + path);
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  // A negative stride writes the rows from the last to the first.
  const png_int_32 stride = bottomUp ? -png_int_32(width * 4) : png_int_32(width * 4);
  // Even with a negative stride the pointer is the lowest address of the buffer; libpng finds the
  // starting row itself.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, stride, nullptr)) {
    Log::Error("screenshot: could not write " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Image& img) {
  // Widening the width first makes the whole product size_t, so a large image does not overflow
  // int.
  if (img.pixels.size() < size_t(img.width) * img.height * 4) {
    Log::Error("screenshot: image smaller than its size says; not writing " + path);
    return false;
  }
  return WritePng(path, img.width, img.height, img.pixels.data(), false);
}

bool ReadPng(const std::string& path, Image& out) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    Log::Error("png: could not read " + path + ": " + image.message);
    return false;
  }
  // Setting the format between the begin and finish calls makes libpng convert, so a grey or
  // palette file also arrives as RGBA8.
  image.format = PNG_FORMAT_RGBA;
  // From here on a failed decode leaves `out` already resized.
  out.Resize(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    Log::Error("png: could not decode " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  out.MarkChanged();
  return true;
}

bool SaveFramebufferPng(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The buffer has no row padding. With an alignment of 8, a width of 3 would pad each 12-byte row
  // to 16 and overrun it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The window has no alpha worth keeping: store it opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  if (!WritePng(path, width, height, pixels.data(), true)) return false;
  Log::Info("screenshot: wrote " + path);
  return true;
}

}  // namespace plat
