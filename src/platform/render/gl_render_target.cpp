/*
 * Manages a framebuffer with a colour texture and a depth buffer, rebuilt only when the requested
 * size changes. Ensure() remembers a refused size as well as a working one, so asking every frame
 * neither retries nor logs again until the size changes or Release() is called.
 */
#include "platform/render/gl_render_target.h"

#include <string>

#include <epoxy/gl.h>

#include "platform/core/log.h"

namespace plat::gl {

bool RenderTarget::Ensure(int w, int h, const char* purpose) {
  if (fbo && width == w && height == h) return true;
  if (failed && width == w && height == h) return false;
  Release();
  width = w;
  height = h;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
    Log::Warning("renderer: " + std::to_string(w) + " x " + std::to_string(h) +
                 " is not a size the driver allows for " + purpose);
    failed = true;
    return false;
  }
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Creation leaves framebuffer 0 bound, whatever was bound before, so callers bind their own
  // target afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Warning(std::string("renderer: the framebuffer for ") + purpose + " is incomplete");
    Release();
    // Release() has just cleared the size and the flag; both are set again so the next request for
    // this size stops early.
    width = w;
    height = h;
    failed = true;
    return false;
  }
  return true;
}

void RenderTarget::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // Zeroed names make a second Release() harmless and force the next Ensure() to build anew.
  fbo = color = depth = 0;
  width = height = 0;
  failed = false;
}

}  // namespace plat::gl
