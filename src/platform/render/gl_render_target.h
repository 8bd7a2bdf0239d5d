#pragma once
// An offscreen picture to draw into: a colour texture (linear-filtered, for scaling or a later
// pass to read) with a depth renderbuffer. Needs a current context.
namespace plat::gl {

struct RenderTarget {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  bool failed = false;  // the last size asked for could not be made (reported once)

  // Makes (or keeps) the target at this size. False, logged once per size, when the driver
  // refuses; `purpose` names what it was for in that message.
  bool Ensure(int width, int height, const char* purpose);
  void Release();
};

}  // namespace plat::gl
