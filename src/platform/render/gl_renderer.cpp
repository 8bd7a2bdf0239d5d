#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_lit_programs.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mip_chain.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/sky_region.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

namespace {

// Attribute slots shared by every program.
enum : GLuint { kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kModel = 4, kTint = 8, kUvTransform = 9 };
constexpr int kMeshStride = 12;      // floats: position 3, normal 3, colour 4, uv 2
constexpr int kInstanceStride = 24;  // floats: model 16, colour 4, uv transform 4
constexpr std::uint64_t kEvictAfterFrames = 600;

GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// The stream buffer's layout for particles and screen quads: position 3, colour 4, uv 2 floats.
constexpr int kPointStride = 9;
void UiStreamAttributes() {
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
}

void PointStreamAttributes() {
  const GLsizei stride = kPointStride * sizeof(float);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
}

void SetMat4(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(Uniform(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

bool NeutralGrade(const AtmosphereSettings& a) {
  return a.saturation == 1.0f && a.contrast == 1.0f && a.tint.r == 1.0f && a.tint.g == 1.0f && a.tint.b == 1.0f;
}

// The programs' Grade (gl_shaders.cpp), for a colour the renderer clears to.
Color Graded(const Color& c, const AtmosphereSettings& a) {
  const float grey = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
  const auto one = [&](float v, float tint) {
    v = grey + (v - grey) * a.saturation;
    v = (v - 0.5f) * a.contrast + 0.5f;
    return std::clamp(v * tint, 0.0f, 1.0f);
  };
  return Color(one(c.r, a.tint.r), one(c.g, a.tint.g), one(c.b, a.tint.b), c.a);
}

// PLIMTOR_SLOW_GL_MS=N: every draw call or upload that keeps the main thread N ms or longer is
// written to the standard error with the frame and the state it drew in. On software GL a slow
// draw call is most often a program being turned into machine code for a mix of state the
// warm-up did not make ahead.
std::uint64_t watchFrame = 0;
class SlowGlWatch {
 public:
  SlowGlWatch(const char* what, unsigned detail) : what_(what), detail_(detail) {
    if (Threshold() < 0) return;
    start_ = std::chrono::steady_clock::now();
    cpuStart_ = Time::ThreadCpuMs();
  }
  ~SlowGlWatch() {
    if (Threshold() < 0) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    if (ms < Threshold()) return;
    // Compiling a program runs on this thread; waiting for the rasteriser's threads does not.
    const double cpuMs = Time::ThreadCpuMs() - cpuStart_;
    GLint fbo = 0, program = 0, depthMask = 0, unit = 0, texture = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glActiveTexture(GLenum(unit));
    std::fprintf(stderr,
                 "frame %llu: %s %u took %.1f ms, %.1f ms of it working (program %d, framebuffer %d, blend %d, "
                 "depth test %d, depth write %d, texture %d)\n",
                 static_cast<unsigned long long>(watchFrame), what_, detail_, ms, cpuMs, program, fbo,
                 int(glIsEnabled(GL_BLEND)), int(glIsEnabled(GL_DEPTH_TEST)), depthMask, texture);
  }
  static double Threshold() {
    static const double ms = [] {
      const char* v = std::getenv("PLIMTOR_SLOW_GL_MS");
      return v && *v ? std::atof(v) : -1.0;
    }();
    return ms;
  }

 private:
  const char* what_;
  unsigned detail_;
  std::chrono::steady_clock::time_point start_;
  double cpuStart_ = 0;
};

}  // namespace

GlRenderer::GlRenderer() {
  // A soft round dot for particles without a texture.
  particleDot_.Resize(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      std::uint8_t* p = particleDot_.At(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = std::uint8_t(255.0f * std::clamp(1.0f - d, 0.0f, 1.0f));
    }
  particleDot_.MarkChanged();
}

GlRenderer::~GlRenderer() { Shutdown(); }

bool GlRenderer::Init() {
  const bool litReady = lit_.Init();
  depthProgram_ = gl::CompileProgram("shadow depth", gl::DepthVertexSource(), gl::DepthFragmentSource());
  simpleProgram_ = gl::CompileProgram("unlit simple", gl::SimpleVertexSource(), gl::SimpleFragmentSource());
  skyPrograms_[0] = gl::CompileProgram("sky", gl::SkyVertexSource(), gl::SkyFragmentSource(false));
  skyPrograms_[1] = gl::CompileProgram("graded sky", gl::SkyVertexSource(), gl::SkyFragmentSource(true));
  finishProgram_ = gl::CompileProgram("finish", gl::FinishVertexSource(), gl::FinishFragmentSource());
  if (!litReady || !depthProgram_ || !simpleProgram_ || !skyPrograms_[0] || !skyPrograms_[1] || !finishProgram_) {
    Log::Error("renderer: shaders missing; nothing will be drawn");
    Shutdown();
    return false;
  }
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamIbo_);
  // One vertex array per stream layout, each set up once: software GL works out a vertex array's
  // layout anew, and makes new vertex programs for it, once its attributes keep being re-pointed.
  glGenVertexArrays(1, &uiVao_);
  glGenVertexArrays(1, &pointVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  UiStreamAttributes();
  glBindVertexArray(pointVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  PointStreamAttributes();
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Set up like any clamped, sharp texture, so that it draws with the same machine code.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenFramebuffers(1, &shadowFbo_);
  glGenTextures(1, &shadowTexture_);
  ready_ = glGetError() == GL_NO_ERROR;
  if (!ready_) Log::Error("renderer: could not create its buffers; nothing will be drawn");
  return ready_;
}

void GlRenderer::Shutdown() {
  // Must run while the context is current (RenderSystem does it before the window closes).
  if (!depthProgram_ && !simpleProgram_ && !instanceVbo_ && meshes_.empty()) {
    lit_.Shutdown();
    ready_ = false;
    return;
  }
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.texture);
  textures_.clear();
  lit_.Shutdown();
  gl::DeleteProgram(depthProgram_);
  gl::DeleteProgram(simpleProgram_);
  for (unsigned& p : skyPrograms_) gl::DeleteProgram(p);
  gl::DeleteProgram(finishProgram_);
  depthProgram_ = simpleProgram_ = finishProgram_ = 0;
  skyPrograms_ = {0, 0};
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  skyVao_ = 0;
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
  if (streamIbo_) glDeleteBuffers(1, &streamIbo_);
  if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
  if (pointVao_) glDeleteVertexArrays(1, &pointVao_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  ReleaseOffscreen();
  ReleaseScene();
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (clearFbo_) glDeleteFramebuffers(1, &clearFbo_);
  clearFbo_ = 0;
  instanceVbo_ = streamVbo_ = streamIbo_ = uiVao_ = pointVao_ = whiteTexture_ = shadowTexture_ = shadowFbo_ = 0;
  ready_ = false;
}

GlRenderer::GpuMesh* GlRenderer::MeshFor(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.id()];
  g.lastUsed = frame_;
  if (g.vao && g.version == mesh.version()) return &g;
  SlowGlWatch watch("mesh upload, vertices", unsigned(mesh.vertices().size()));
  const bool fresh = !g.vao;
  if (fresh) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Interleave; missing channels get neutral values.
  const auto& pos = mesh.vertices();
  const auto& nor = mesh.normals();
  const auto& col = mesh.colors();
  const auto& uv = mesh.uv();
  scratch_.resize(pos.size() * kMeshStride);
  for (size_t i = 0; i < pos.size(); ++i) {
    float* d = &scratch_[i * kMeshStride];
    const Vec3 n = i < nor.size() ? nor[i] : Vec3(0, 1, 0);
    const Color c = i < col.size() ? col[i] : Color::White();
    const Vec2 t = i < uv.size() ? uv[i] : Vec2(0);
    d[0] = pos[i].x; d[1] = pos[i].y; d[2] = pos[i].z;
    d[3] = n.x; d[4] = n.y; d[5] = n.z;
    d[6] = c.r; d[7] = c.g; d[8] = c.b; d[9] = c.a;
    d[10] = t.x; d[11] = t.y;
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STATIC_DRAW);
  // The shadow triangles follow the triangles in the same buffer: the shadow pass draws from an
  // offset, with the array as it is.
  const auto& tri = mesh.triangles();
  const auto& shadowTri = mesh.shadowTriangles();
  const std::uint32_t* indices = tri.data();
  if (!shadowTri.empty()) {
    scratchIndices_.assign(tri.begin(), tri.end());
    scratchIndices_.insert(scratchIndices_.end(), shadowTri.begin(), shadowTri.end());
    indices = scratchIndices_.data();
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr((tri.size() + shadowTri.size()) * sizeof(std::uint32_t)), indices,
               GL_STATIC_DRAW);
  if (fresh) {
    // Pointed once and never again: software GL works a vertex array's layout out anew, and
    // makes new vertex programs for it, once its attributes keep being re-pointed. So each
    // run's instances go to the start of the instance buffer (see UploadInstances) instead of
    // the attributes following the run.
    const GLsizei stride = kMeshStride * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    for (GLuint i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(kModel + i);
      glVertexAttribDivisor(kModel + i, 1);
    }
    PointInstanceAttributes();
  }
  g.indexCount = int(tri.size());
  g.shadowIndexCount = int(shadowTri.size());
  g.version = mesh.version();
  ++stats_.meshUploads;
  return &g;
}

unsigned GlRenderer::TextureFor(const Image* image) {
  if (!image || image->empty() || image->pixels.size() < size_t(image->width) * image->height * 4)
    return whiteTexture_;
  GpuTexture& t = textures_[image->id];
  t.lastUsed = frame_;
  if (t.texture && t.version == image->version) return t.texture;
  SlowGlWatch watch("texture upload, width", unsigned(image->width));
  if (!t.texture) glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A few new rows (a glyph or two in the atlas): copy just those bands.
  int top = 0, bottom = 0;
  if (t.width == image->width && t.height == image->height && !image->repeat &&
      image->BandsChangedSince(t.version, bands_)) {
    for (const auto& [bandTop, bandBottom] : bands_)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, bandTop, image->width, bandBottom - bandTop, GL_RGBA, GL_UNSIGNED_BYTE,
                      image->At(0, bandTop));
    t.version = image->version;
    ++stats_.textureUploads;
    return t.texture;
  }
  if (t.width == image->width && t.height == image->height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image->pixels.data());
  } else if (!image->repeat && image->RowsWrittenSinceBlank(top, bottom)) {
    // Mostly still blank (the glyph atlas at first): cleared on the card, the written rows copied.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ClearTexture(t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    if (bottom > top)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, image->width, bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                      image->At(0, top));
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
  }
  const GLint filter = image->smooth ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Repeating surface patterns are seen far away at a grazing angle: mipmaps keep them calm.
  if (image->repeat) UploadMipmaps(*image);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, image->repeat ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.width = image->width;
  t.height = image->height;
  t.version = image->version;
  ++stats_.textureUploads;
  return t.texture;
}

void GlRenderer::ClearTexture(unsigned texture) {
  if (!clearFbo_) glGenFramebuffers(1, &clearFbo_);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, clearFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void GlRenderer::UploadMipmaps(const Image& image) {
  // Halved on the CPU (see mip_chain.h), each level from the one above it.
  const std::uint8_t* level = image.pixels.data();
  int w = image.width, h = image.height, next = 0;
  for (int l = 1; HalveRgba8(level, w, h, mips_[next], w, h); ++l) {
    glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, mips_[next].data());
    level = mips_[next].data();
    next ^= 1;
  }
}

void GlRenderer::Evict() {
  // Meshes and images that were not drawn for a while are gone or off screen; free them.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

GlRenderer::GpuMesh* GlRenderer::WorldMesh(const Mesh& mesh) {
  const auto it = meshes_.find(mesh.id());
  if (it != meshes_.end() && it->second.vao) return MeshFor(mesh);
  if (newUploadMs_ >= kNewUploadBudgetMs) return nullptr;
  const auto start = std::chrono::steady_clock::now();
  GpuMesh* g = MeshFor(mesh);
  newUploadMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return g;
}

bool GlRenderer::WorldTexture(const Image* image, unsigned& texture) {
  if (image && !textures_.count(image->id)) {
    if (newUploadMs_ >= kNewUploadBudgetMs) return false;
    const auto start = std::chrono::steady_clock::now();
    texture = TextureFor(image);
    newUploadMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
  }
  texture = TextureFor(image);
  return true;
}

namespace {
// How a warm-up draw is lit.
enum WarmLighting : unsigned { kWarmUnlit, kWarmLit, kWarmShadowed };
// Making a program's machine code takes milliseconds on software GL. What the warm-up before the
// first frame left out (quality or target changed since) is made one mix a frame, and more only
// while the ones already made go by within this.
constexpr double kWarmBudgetMs = 1.0;

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

unsigned TextureKindOf(bool repeat, bool smooth, bool powerOfTwo) {
  return 1 + (repeat ? 2 : 0) + (smooth ? 1 : 0) + (powerOfTwo ? 0 : 4);
}
}  // namespace

unsigned GlRenderer::MixKey(unsigned program, unsigned target, bool blend, unsigned depth, unsigned texture) {
  return (((program * kMixTargets + target) * 2 + (blend ? 1 : 0)) * kMixDepths + depth) * kMixTextures + texture;
}

unsigned GlRenderer::TargetOf(unsigned fbo) const {
  if (fbo == shadowFbo_) return kTargetShadow;
  return fbo == 0 ? kTargetWindow : kTargetPicture;
}

unsigned GlRenderer::TextureKind(const Image* image) {
  // TextureFor's white stand-in is one clamped, sharp texel.
  if (!image || image->empty() || image->pixels.size() < size_t(image->width) * image->height * 4)
    return TextureKindOf(false, false, true);
  return TextureKindOf(image->repeat, image->smooth, PowerOfTwo(image->width) && PowerOfTwo(image->height));
}

unsigned GlRenderer::PictureKind(const gl::RenderTarget& target) {
  return TextureKindOf(false, true, PowerOfTwo(target.width) && PowerOfTwo(target.height));
}

void GlRenderer::Mark(unsigned key) { (warming_ ? warmedMixes_ : drawnMixes_).set(key); }

std::vector<std::string> GlRenderer::UnwarmedDraws() const {
  std::vector<std::string> out;
  const auto unwarmed = drawnMixes_ & ~warmedMixes_;
  for (unsigned key = 0; key < kMixCount; ++key) {
    if (!unwarmed.test(key)) continue;
    unsigned k = key;
    const unsigned texture = k % kMixTextures;
    k /= kMixTextures;
    const unsigned depth = k % kMixDepths;
    k /= kMixDepths;
    const bool blend = k % 2;
    k /= 2;
    const unsigned target = k % kMixTargets;
    const unsigned program = k / kMixTargets;
    static const char* const kPrograms[] = {"sky", "graded sky", "interface", "points", "shadow depth", "finish"};
    static const char* const kTargets[] = {"shadow map", "picture", "window"};
    static const char* const kDepths[] = {"no depth", "depth written", "depth tested"};
    const std::string name = program < gl::kLitVariantCount ? "lit " + std::to_string(program)
                                                            : kPrograms[program - gl::kLitVariantCount];
    out.push_back(name + " into the " + kTargets[target] + (blend ? ", blended, " : ", ") + kDepths[depth] +
                  ", texture kind " + std::to_string(texture));
  }
  return out;
}

void GlRenderer::Prewarm(int fbW, int fbH, bool offscreen) {
  // Software GL turns a program into machine code the first time it draws with a new mix of
  // program, target, texture kind, blending and depth use: 5 to 60 ms each on llvmpipe, so one
  // such mix in a frame is a visible hitch. Every mix a frame can draw (but for the atmosphere's
  // fog and grading, which both ways) draws one pixel here, before the first frame.
  if (!ready_) return;
  const auto start = std::chrono::steady_clock::now();
  // At a set resolution the frame is drawn into a picture of that size and stretched into the
  // window (see DrawFrameScaled).
  targetFbo_ = offscreen && offscreen_.Ensure(fbW, fbH, "the set resolution") ? offscreen_.fbo : 0;
  finishing_ = QualitySettings::edgeSmoothing();
  for (gl::RenderTarget& picture : pictures_) finishing_ = finishing_ && picture.Ensure(fbW, fbH, "edge smoothing");
  drawFbo_ = finishing_ ? pictures_[picture_].fbo : targetFbo_;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, fbW, fbH);
  WarmMixes(true);
  targetFbo_ = 0;
  // Leave the pictures as a frame leaves them (the first frame clears them anyway).
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Log::Info("renderer: " + std::to_string(warmedMixes_.count()) + " program mixes made ahead in " +
            std::to_string(int(ms)) + " ms");
}

void GlRenderer::Preload(const Image& image) {
  if (ready_) TextureFor(&image);
}

void GlRenderer::WarmMixes(bool everything) {
  const auto start = std::chrono::steady_clock::now();
  int made = 0;
  // True when this mix is to be made now; false when it is made already or the frame's budget
  // is spent.
  bool stop = false;
  const auto due = [&](unsigned key) {
    if (stop || warmedMixes_.test(key)) return false;
    if (!everything && made > 0 &&
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= kWarmBudgetMs) {
      stop = true;
      return false;
    }
    ++made;
    return true;
  };
  warming_ = true;
  if (!warmMesh_) {
    // Every texture kind (see TextureKindOf): eight by eight texels, or six for the sizes that
    // are no power of two.
    for (unsigned kind = 1; kind < kMixTextures; ++kind) {
      const int size = kind >= 5 ? 6 : 8;
      auto image = std::make_shared<Image>(size, size);
      image->repeat = ((kind - 1) & 2) != 0;
      image->smooth = ((kind - 1) & 1) != 0;
      warmTextures_.push_back(image);
    }
    auto mesh = std::make_shared<Mesh>("WarmUp");
    mesh->SetVertices({Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(1, 0, 0)});
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateNormals();
    warmMesh_ = mesh;
  }
  // Before the first frame the warm-up's own textures go up whatever they cost: a frame's budget
  // for new uploads (see WorldTexture) would otherwise leave the mixes drawn with them unmade
  // whenever the first of them was slow (a busy machine).
  if (everything)
    for (const auto& image : warmTextures_) TextureFor(image.get());
  const unsigned world = TargetOf(drawFbo_), final = TargetOf(targetFbo_);
  const bool shadows = everything || QualitySettings::shadowsEnabled();
  if (shadows) {
    EnsureShadowMap(QualitySettings::shadowMapSize(), Light::main() ? Light::main()->shadows : LightShadows::Soft);
    if (due(MixKey(kMixDepth, kTargetShadow, false, kDepthWrite, 0))) WarmShadowPass();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  }
  // The frame features to make the lit programs for: this frame's, or before the first frame
  // every way the atmosphere may set them.
  // (Runs every frame: no allocation.)
  std::array<unsigned, 4> frames{};
  size_t frameCount = 0;
  if (everything) {
    for (unsigned f : {0u, unsigned(gl::kLitFog), unsigned(gl::kLitGrade), unsigned(gl::kLitFog | gl::kLitGrade)})
      if (!(finishing_ && (f & gl::kLitGrade))) frames[frameCount++] = f;
  } else {
    frames[frameCount++] = FrameFeatures();
  }
  for (int graded = 0; graded < 2; ++graded) {
    if (graded && finishing_) continue;  // the finishing pass grades
    if (!everything && graded != int(FrameFeatures() & gl::kLitGrade ? 1 : 0)) continue;
    if (due(MixKey(graded ? kMixGradedSky : kMixSky, world, false, kDepthTest, 0))) WarmSky(graded);
  }
  // The most common first: opaque and shadowed, then lit, then unlit; blended ones last.
  for (size_t f = 0; f < frameCount; ++f)
    for (bool blended : {false, true})
      for (unsigned lighting : {kWarmShadowed, kWarmLit, kWarmUnlit})
        for (unsigned texture = 0; texture < kMixTextures; ++texture) {
          if ((blended || !shadows) && lighting == kWarmShadowed) continue;  // blended items are never shadowed
          const unsigned frameFeatures = frames[f];
          unsigned features = frameFeatures | (lighting == kWarmShadowed ? gl::kLitShadowed : 0u) |
                              (lighting == kWarmUnlit ? gl::kLitUnlit : 0u) | (texture ? gl::kLitTextured : 0u);
          features = gl::CanonicalLitFeatures(features);
          if (due(MixKey(features, world, blended, blended ? kDepthTest : kDepthWrite, texture)))
            WarmDraw(frameFeatures, lighting, texture, blended);
        }
  // Particles into the world's picture, the interface into the final one, textured every way.
  for (unsigned texture = 1; texture < kMixTextures; ++texture)
    if (due(MixKey(kMixPoints, world, true, kDepthTest, texture))) WarmStream(false, texture);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  for (unsigned texture = 1; texture < kMixTextures; ++texture)
    if (due(MixKey(kMixUi, final, true, kDepthOff, texture))) WarmStream(true, texture);
  if (finishing_ && due(MixKey(kMixFinish, final, false, kDepthOff, PictureKind(pictures_[picture_])))) WarmFinish();
  // A set resolution's picture is stretched into the window.
  if (targetFbo_ && targetFbo_ == offscreen_.fbo &&
      due(MixKey(kMixPoints, kTargetWindow, false, kDepthOff, PictureKind(offscreen_)))) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawTextureQuad(offscreen_.color, PixelRect{0, 0, 1, 1}, 1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  warming_ = false;
}

void GlRenderer::WarmShadowPass() {
  // One pixel into the map, which the shadow pass clears before it draws.
  GpuMesh* g = MeshFor(*warmMesh_);
  if (!g || !g->indexCount) return;
  DrawItem item;
  item.mesh = warmMesh_.get();
  warmItems_.assign(1, item);
  UploadInstances(warmItems_, 0, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  SetShadowPassState();
  glUseProgram(depthProgram_);
  SetMat4(depthProgram_, "u_lightViewProj", Mat4(1.0f));
  glBindVertexArray(g->vao);
  Mark(MixKey(kMixDepth, kTargetShadow, false, kDepthWrite, 0));
  glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, 1);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::WarmSky(int program) {
  const GLuint sky = skyPrograms_[size_t(program)];
  if (!sky) return;
  glUseProgram(sky);
  SetMat4(sky, "u_inverseViewProj", Mat4(1.0f));
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  Mark(MixKey(program ? kMixGradedSky : kMixSky, TargetOf(drawFbo_), false, kDepthTest, 0));
  DrawSkyTriangle();
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawSkyTriangle() {
  // Behind everything drawn already: only where the depth buffer is still clear.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(skyVao_);
  {
    SlowGlWatch watch("sky", 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::WarmDraw(unsigned frameFeatures, unsigned lighting, unsigned textureKind, bool blended) {
  GpuMesh* g = MeshFor(*warmMesh_);
  if (!g || !g->indexCount) return;
  DrawItem item;
  item.mesh = warmMesh_.get();
  item.texture = textureKind ? warmTextures_[textureKind - 1].get() : nullptr;
  item.unlit = lighting == kWarmUnlit;
  item.receiveShadows = lighting == kWarmShadowed;
  warmItems_.assign(1, item);
  UploadInstances(warmItems_, 0, 1);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(blended ? GL_FALSE : GL_TRUE);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  unsigned bound = ~0u;
  const unsigned features = frameFeatures | (lighting == kWarmShadowed ? gl::kLitShadowed : 0u);
  if (UseLitFor(item, features, bound, blended)) {
    glBindVertexArray(g->vao);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, 1);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::WarmStream(bool interface, unsigned textureKind) {
  // One pixel with the interface's vertices (into the final picture, no depth) or the particles'
  // (into the world's, depth tested), blended like them.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (interface) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  glUseProgram(simpleProgram_);
  SetMat4(simpleProgram_, "u_mvp", Mat4(1.0f));
  glUniform1i(Uniform(simpleProgram_, "u_texture"), 0);
  glBindVertexArray(interface ? uiVao_ : pointVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  if (interface) {
    const UiVertex v[3] = {{{-1, -1}, {0, 0}, {1, 1, 1, 0}}, {{-1, 1}, {0, 1}, {1, 1, 1, 0}}, {{1, -1}, {1, 0}, {1, 1, 1, 0}}};
    glBufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STREAM_DRAW);
  } else {
    const float v[3 * kPointStride] = {-1, -1, 0, 1, 1, 1, 0, 0, 0, -1, 1, 0, 1, 1, 1, 0, 0, 1, 1, -1, 0, 1, 1, 1, 0, 1, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STREAM_DRAW);
  }
  const std::uint32_t indices[3] = {0, 1, 2};
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  const Image* image = warmTextures_[textureKind - 1].get();
  glBindTexture(GL_TEXTURE_2D, TextureFor(image));
  Mark(MixKey(interface ? kMixUi : kMixPoints, TargetOf(interface ? targetFbo_ : drawFbo_), true,
              interface ? kDepthOff : kDepthTest, TextureKind(image)));
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::WarmFinish() {
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  DrawFinishTriangle(pictures_[picture_]);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::UploadAhead() {
  // A level is built behind the loading overlay, which hides the world: without this its meshes
  // and textures would all go up in the first frame that shows it. New renderers are uploaded
  // while the overlay is up instead, a few milliseconds a frame.
  if (Renderer::createdCount() != renderersSeen_) {
    renderersSeen_ = Renderer::createdCount();
    uploadPending_ = true;
    uploadScan_ = 0;
  }
  if (!uploadPending_) return;
  // The frame's first uploads for drawing count against the same budget; a texture with its
  // mipmaps can take a millisecond, so the clock is read after every renderer. A frame that is
  // busy already (the one that builds the level) leaves all but one renderer to the next ones.
  const double budgetMs = std::min(kNewUploadBudgetMs - newUploadMs_, kUploadAheadUntilMs - Time::frameElapsedMs());
  const auto start = std::chrono::steady_clock::now();
  const auto& all = Renderer::All();
  for (bool first = true; uploadScan_ < all.size(); ++uploadScan_) {
    if (!first && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs)
      return;
    Drawable d;
    if (!all[uploadScan_]->GetDrawable(d) || !d.mesh) continue;
    first = false;
    MeshFor(*d.mesh);
    // Only textures not on the card yet: one that is (the glyph atlas with new glyphs) is still
    // read by this frame's draws, and changing it now would wait for them all. It goes up when
    // next drawn instead.
    if (d.texture && !textures_.count(d.texture->id)) TextureFor(d.texture);
  }
  uploadPending_ = false;
}

void GlRenderer::UploadInstances(const std::vector<DrawItem>& items, std::uint32_t first, std::uint32_t count) {
  // No base-instance draws in the ES 3.0 subset, and re-pointing the attributes at each run would
  // change the vertex arrays (see MeshFor): each run goes to the start of the buffer instead.
  scratch_.resize(size_t(count) * kInstanceStride);
  for (std::uint32_t i = 0; i < count; ++i) {
    const DrawItem& item = items[first + i];
    float* d = &scratch_[size_t(i) * kInstanceStride];
    std::copy_n(glm::value_ptr(item.model), 16, d);
    const Color& c = item.color;
    d[16] = c.r; d[17] = c.g; d[18] = c.b; d[19] = c.a;
    std::copy_n(glm::value_ptr(item.uvTransform), 4, d + 20);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Orphan the old storage so earlier draws keep theirs.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data());
}

void GlRenderer::PointInstanceAttributes() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = kInstanceStride * sizeof(float);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(size_t(i) * 16));
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(64));
  glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(80));
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const std::vector<DrawRun>& runs,
                           unsigned frameFeatures) {
  if (items.empty()) return;
  const bool shadowPass = frameFeatures == kShadowPass;
  unsigned bound = ~0u;
  for (const DrawRun& run : runs) {
    const DrawItem& head = items[run.first];
    GpuMesh* g = WorldMesh(*head.mesh);
    if (!g || g->indexCount == 0) continue;
    if (shadowPass) {
      Mark(MixKey(kMixDepth, kTargetShadow, false, kDepthWrite, 0));
    } else if (!UseLitFor(head, frameFeatures, bound, false)) {
      continue;
    }
    UploadInstances(items, run.first, run.count);
    glBindVertexArray(g->vao);
    {
      SlowGlWatch watch(shadowPass ? "shadow casters" : "opaque run, lit variant", bound);
      // A shadow pass draws the mesh's shadow triangles where it has them (after its triangles).
      const bool coarse = shadowPass && g->shadowIndexCount > 0;
      glDrawElementsInstanced(GL_TRIANGLES, coarse ? g->shadowIndexCount : g->indexCount, GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(coarse ? size_t(g->indexCount) * sizeof(std::uint32_t) : 0),
                              GLsizei(run.count));
    }
    ++stats_.drawCalls;
    stats_.instances += int(run.count);
  }
}

bool GlRenderer::UseLitFor(const DrawItem& item, unsigned frameFeatures, unsigned& bound, bool blended) {
  unsigned texture = 0;
  if (!WorldTexture(item.texture, texture)) return false;
  unsigned features = frameFeatures;
  if (texture != whiteTexture_) features |= gl::kLitTextured;
  if (!item.receiveShadows) features &= ~gl::kLitShadowed;
  if (item.unlit) features |= gl::kLitUnlit;
  features = gl::CanonicalLitFeatures(features);
  if (features != bound) {
    if (!lit_.Use(features)) return false;
    bound = features;
  }
  if (features & gl::kLitTextured) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  Mark(MixKey(features, TargetOf(drawFbo_), blended, blended ? kDepthTest : kDepthWrite,
              features & gl::kLitTextured ? TextureKind(item.texture) : 0));
  return true;
}

bool GlRenderer::ComputeShadow(Mat4& lightVP) {
  Light* light = Light::main();
  if (!light || light->shadows == LightShadows::None || !QualitySettings::shadowsEnabled()) return false;
  Camera* cam = cameras_.empty() ? nullptr : cameras_[0];
  if (Camera* m = Camera::main()) cam = m;
  // No shadows for a camera that draws nothing this frame (switched off or covered).
  if (!cam || std::find(cameras_.begin(), cameras_.end(), cam) == cameras_.end()) return false;
  constexpr float kBackReach = 200.0f;  // casters behind the slice, towards the light
  lightVP = ShadowViewProjection(ViewSliceSphere(*cam, QualitySettings::shadowDistance()), light->direction(),
                                 QualitySettings::shadowMapSize(), kBackReach);
  return true;
}

void GlRenderer::EnsureShadowMap(int size, LightShadows kind) {
  if (shadowSize_ != size) {
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("renderer: the shadow map framebuffer is incomplete; shadows will be missing");
    shadowSize_ = size;
    shadowFilter_ = 0;
  }
  // Soft shadows: the comparison is filtered over four texels; hard ones take the nearest.
  const GLint filter = kind == LightShadows::Hard ? GL_NEAREST : GL_LINEAR;
  if (shadowFilter_ != filter) {
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    shadowFilter_ = filter;
  }
}

void GlRenderer::RenderShadowMap(const Mat4& lightVP, LightShadows kind) {
  const int size = QualitySettings::shadowMapSize();
  EnsureShadowMap(size, kind);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Casters stay off the outermost texels: lookups beyond the map clamp to them and read "lit".
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, size - 2, size - 2);
  SetShadowPassState();
  glUseProgram(depthProgram_);
  SetMat4(depthProgram_, "u_lightViewProj", lightVP);
  queue_.CollectShadowCasters(lightVP);
  stats_.shadowCasters += int(queue_.opaque.size());
  DrawItems(queue_.opaque, queue_.opaqueRuns, kShadowPass);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void GlRenderer::SetShadowPassState() {
  // The interface pass of the previous frame left depth testing off, and without it nothing
  // is written to the map.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Only the faces turned to the sun cast: the world is drawn one-sided too (planes and signs
  // face the camera, which has the sun behind it), and for a closed mesh the far side adds
  // nothing to the map. On software GL this halves the triangles the main thread sets up.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
}

gl::LitCameraValues GlRenderer::CameraValues(const Camera& camera, const Mat4& lightVP) const {
  gl::LitCameraValues v;
  v.viewProj = camera.viewProjectionMatrix();
  // Light clip space to texture coordinates and depth, less the bias that keeps lit faces
  // from shadowing themselves.
  constexpr float kDepthBias = 0.0015f;
  Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f, 0.5f, 0.5f - kDepthBias));
  toTexture = glm::scale(toTexture, Vec3(0.5f));
  v.shadowMatrix = toTexture * lightVP;
  v.cameraPos = camera.transform().position();
  const Color& amb = RenderSettings::ambientLight();
  v.ambient = Vec3(amb.r, amb.g, amb.b);
  const AtmosphereSettings& a = RenderSettings::atmosphere();
  v.skyLight = Vec3(a.skyLight.r, a.skyLight.g, a.skyLight.b);
  v.groundLight = Vec3(a.groundLight.r, a.groundLight.g, a.groundLight.b);
  if (Light* light = Light::main()) {
    v.lightDir = glm::normalize(light->direction());
    v.lightColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    v.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  } else {
    v.lightDir = Vec3(0, -1, 0);
    v.lightColor = Vec3(0);
  }
  v.fogColor = Vec3(a.fogColor.r, a.fogColor.g, a.fogColor.b);
  const float range = a.fogEnd - a.fogStart;
  v.fogRange = Vec2(a.fogStart, range > 0 ? 1.0f / range : 0.0f);
  v.grade = Vec3(a.saturation, a.contrast, 0.0f);
  v.tint = Vec3(a.tint.r, a.tint.g, a.tint.b);
  return v;
}

void GlRenderer::DrawCamera(const Camera& camera, int fbW, int fbH, bool withShadows, const Mat4& lightVP) {
  const Rect r = camera.pixelRect();
  // The camera thinks in Screen pixels; the framebuffer may differ (high-density displays).
  const float sx = float(fbW) / float(std::max(1, Screen::width()));
  const float sy = float(fbH) / float(std::max(1, Screen::height()));
  const GLint x = GLint(std::lround(r.x * sx)), y = GLint(std::lround(r.y * sy));
  const GLsizei w = GLsizei(std::lround(r.width * sx)), h = GLsizei(std::lround(r.height * sy));
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const AtmosphereSettings& atmosphere = RenderSettings::atmosphere();
  const bool sky = camera.clearFlags == CameraClear::SolidColor && atmosphere.sky;
  if (sky) {
    // Every pixel the world leaves open is sky, and where it looks level or down that is the
    // horizon colour: the clear gives it, and the sky program draws only what looks up.
    const Color h = finishing_ || NeutralGrade(atmosphere) ? atmosphere.skyHorizon : Graded(atmosphere.skyHorizon, atmosphere);
    glClearColor(h.r, h.g, h.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClear::SolidColor) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  ++stats_.cameras;

  lit_.BeginCamera(CameraValues(camera, lightVP));
  Light* light = Light::main();
  const bool shadows = withShadows && light && light->shadowStrength > 0;
  const unsigned features = FrameFeatures() | (shadows ? gl::kLitShadowed : 0u);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);

  queue_.Collect(camera);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // outward faces wind clockwise on screen in our y-up, z-forward world
  glDisable(GL_BLEND);
  DrawItems(queue_.opaque, queue_.opaqueRuns, features);
  // After the opaque world: the depth test skips every pixel it already covers.
  if (sky) DrawSky(camera, PixelRect{x, y, w, h});

  // Transparent things: blended, far to near, not writing depth, not shadowed.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (!queue_.transparent.empty()) {
    unsigned bound = ~0u;
    const unsigned unshadowed = features & ~gl::kLitShadowed;
    for (std::uint32_t i = 0; i < queue_.transparent.size(); ++i) {
      const DrawItem& item = queue_.transparent[i];
      GpuMesh* g = WorldMesh(*item.mesh);
      if (!g || !g->indexCount) continue;
      if (!UseLitFor(item, unshadowed, bound, true)) continue;
      UploadInstances(queue_.transparent, i, 1);
      glBindVertexArray(g->vao);
      {
        SlowGlWatch watch("transparent item, lit variant", bound);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, 1);
      }
      ++stats_.drawCalls;
      ++stats_.instances;
    }
  }
  DrawParticles(camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

unsigned GlRenderer::FrameFeatures() const {
  const AtmosphereSettings& a = RenderSettings::atmosphere();
  unsigned f = 0;
  if (a.fog && a.fogEnd > a.fogStart) f |= gl::kLitFog;
  if (!finishing_ && !NeutralGrade(a)) f |= gl::kLitGrade;
  return f;
}

void GlRenderer::DrawSky(const Camera& camera, const PixelRect& viewport) {
  const AtmosphereSettings& a = RenderSettings::atmosphere();
  // Directions from the camera only: the view without its translation keeps far-plane precision.
  Mat4 view = camera.worldToCameraMatrix();
  view[3] = Vec4(0, 0, 0, 1);
  const Mat4 inverseViewProj = glm::inverse(camera.projectionMatrix() * view);
  PixelRect up;
  if (!SkyAboveHorizon(inverseViewProj, viewport, up)) return;  // the clear's horizon colour is all of it
  glScissor(up.x, up.y, up.width, up.height);
  const GLuint program = skyPrograms_[!finishing_ && !NeutralGrade(a) ? 1 : 0];
  glUseProgram(program);
  glUniform3f(Uniform(program, "u_skyTop"), a.skyTop.r, a.skyTop.g, a.skyTop.b);
  glUniform3f(Uniform(program, "u_skyHorizon"), a.skyHorizon.r, a.skyHorizon.g, a.skyHorizon.b);
  glUniform1f(Uniform(program, "u_skyCurve"), std::max(0.05f, a.skyCurve));
  glUniform3f(Uniform(program, "u_grade"), a.saturation, a.contrast, 0.0f);
  glUniform3f(Uniform(program, "u_tint"), a.tint.r, a.tint.g, a.tint.b);
  SetMat4(program, "u_inverseViewProj", inverseViewProj);
  Mark(MixKey(program == skyPrograms_[1] ? kMixGradedSky : kMixSky, TargetOf(drawFbo_), false, kDepthTest, 0));
  DrawSkyTriangle();
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  ++stats_.drawCalls;
}

void GlRenderer::DrawParticles(const Camera& camera) {
  const Frustum frustum = Frustum::FromMatrix(camera.viewProjectionMatrix());
  const Vec3 right = camera.transform().right(), up = camera.transform().up();
  const int layerMask = camera.cullingMask;
  glUseProgram(simpleProgram_);
  SetMat4(simpleProgram_, "u_mvp", camera.viewProjectionMatrix());
  glUniform1i(Uniform(simpleProgram_, "u_texture"), 0);
  glBindVertexArray(pointVao_);
  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    if (!(layerMask & (1 << (ps->gameObject()->layer() & 31)))) continue;
    if (!frustum.Intersects(ps->WorldBounds())) continue;
    // Billboards in world space: position 3, colour 4, uv 2 per corner.
    constexpr int kStride = kPointStride;
    scratch_.resize(size_t(ps->particleCount()) * 4 * kStride);
    scratchIndices_.resize(size_t(ps->particleCount()) * 6);
    const Color tint = ps->material ? ps->material->color : Color::White();
    size_t v = 0;
    std::uint32_t q = 0;
    for (const Particle& p : ps->particles()) {
      const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      const float half = 0.5f * p.size * (1.0f + (ps->endSizeFactor - 1.0f) * t);
      const float alpha = p.color.a * (1.0f + (ps->endAlpha - 1.0f) * t) * tint.a;
      const Vec3 c = ps->WorldPosition(p);
      const Vec3 corner[4] = {c - right * half - up * half, c + right * half - up * half,
                              c + right * half + up * half, c - right * half + up * half};
      const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      for (int k = 0; k < 4; ++k) {
        float* d = &scratch_[v];
        d[0] = corner[k].x; d[1] = corner[k].y; d[2] = corner[k].z;
        d[3] = p.color.r * tint.r; d[4] = p.color.g * tint.g; d[5] = p.color.b * tint.b; d[6] = alpha;
        d[7] = uv[k].x; d[8] = uv[k].y;
        v += kStride;
      }
      const std::uint32_t b = q * 4;
      const std::uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy_n(idx, 6, &scratchIndices_[size_t(q) * 6]);
      ++q;
    }
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(q) * 6 * sizeof(std::uint32_t)),
                 scratchIndices_.data(), GL_STREAM_DRAW);
    const Image* texture = ps->material && ps->material->mainTexture ? ps->material->mainTexture.get() : &particleDot_;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
    Mark(MixKey(kMixPoints, TargetOf(drawFbo_), true, kDepthTest, TextureKind(texture)));
    {
      SlowGlWatch watch("particles", 0);
      glDrawElements(GL_TRIANGLES, GLsizei(q * 6), GL_UNSIGNED_INT, nullptr);
    }
    ++stats_.drawCalls;
    stats_.particles += int(q);
  }
}

void GlRenderer::RecordUi(const UiDrawList& ui, RecordedUi& into) {
  into.vertices.assign(ui.vertices.begin(), ui.vertices.end());
  into.indices.assign(ui.indices.begin(), ui.indices.end());
  into.batches.clear();
  into.listWidth = ui.screenSize.x > 0 ? ui.screenSize.x : float(Screen::width());
  into.listHeight = ui.screenSize.y > 0 ? ui.screenSize.y : float(Screen::height());
  for (const UiBatch& b : ui.batches) {
    if (b.indexCount == 0 || size_t(b.firstIndex) + b.indexCount > ui.indices.size()) continue;
    RecordedUiBatch r;
    r.texture = TextureFor(b.texture);  // uploads it now if it changed
    r.textureKind = TextureKind(b.texture);
    r.firstIndex = b.firstIndex;
    r.indexCount = b.indexCount;
    r.clip = b.clip;
    r.scissor = b.scissor;
    into.batches.push_back(r);
  }
}

void GlRenderer::DrawRecordedUi(const RecordedUi& ui, int fbW, int fbH) {
  if (ui.batches.empty() || ui.vertices.empty()) return;
  const float listW = ui.listWidth, listH = ui.listHeight;
  const float sx = float(fbW) / listW, sy = float(fbH) / listH;
  glViewport(0, 0, fbW, fbH);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(simpleProgram_);
  // Top-left origin, y down, in the list's own pixel space.
  SetMat4(simpleProgram_, "u_mvp", glm::ortho(0.0f, listW, listH, 0.0f, -1.0f, 1.0f));
  glUniform1i(Uniform(simpleProgram_, "u_texture"), 0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.indices.size() * sizeof(std::uint32_t)), ui.indices.data(),
               GL_STREAM_DRAW);
  const unsigned target = TargetOf(targetFbo_);
  for (const RecordedUiBatch& b : ui.batches) {
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      const GLint x = GLint(std::floor(b.scissor.x * sx));
      const GLint y = GLint(std::floor((listH - b.scissor.y - b.scissor.height) * sy));
      glScissor(x, y, GLsizei(std::ceil(b.scissor.width * sx)), GLsizei(std::ceil(b.scissor.height * sy)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    Mark(MixKey(kMixUi, target, true, kDepthOff, b.textureKind));
    {
      SlowGlWatch watch("ui", 0);
      glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(std::uint32_t)));
    }
    ++stats_.drawCalls;
    ++stats_.uiBatches;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

namespace {

// Waits for the GPU and returns the milliseconds since the last lap.
class PassClock {
 public:
  explicit PassClock(bool on) : on_(on) {
    if (on_) {
      glFinish();
      last_ = std::chrono::steady_clock::now();
    }
  }
  double Lap() {
    if (!on_) return 0;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    return ms;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace

void GlRenderer::DrawFrame(int fbW, int fbH, const UiDrawList& ui) {
  DrawFrameInto(WindowPass{.width = fbW, .height = fbH}, ui);
}

void GlRenderer::DrawFrameInto(const WindowPass& pass, const UiDrawList& ui) {
  if (!ready_) return;
  const int fbW = pass.width, fbH = pass.height;
  ++frame_;
  watchFrame = frame_;
  stats_ = {};
  newUploadMs_ = 0;
  PassClock clock(passTiming_);
  // First, while nothing the rasteriser still has queued reads them (the last frame's interface
  // is drawn below), the interface's changed textures go up: new glyphs in the atlas.
  RecordUi(ui, frameUi_);
  Camera::GetDrawOrder(cameras_);
  // Under a loading overlay the world is not drawn at all (its meshes still go up ahead, below),
  // so the frame that builds a level pays for building it only.
  Camera::DropCovered(cameras_);
  const bool covered = !cameras_.empty() && cameras_.front()->coversScreen;
  Mat4 lightVP(1.0f);
  const bool shadows = ComputeShadow(lightVP);
  // The shadow pass draws with the depth mix only, which the warm-up before the first frame
  // always makes, so it can go before the warm-up of what the frame changed below.
  if (shadows) RenderShadowMap(lightVP, Light::main()->shadows);
  stats_.shadowMs = clock.Lap();
  if (beforeWindowDraws) beforeWindowDraws();
  // The last frame's world into the window: by now the rasteriser has drawn most of it. A last
  // frame drawn for another size or target is dropped (a resize, a resolution given up).
  if (pendingPass_ != pass) windowPartDue_ = false;
  CompleteFrame();
  stats_.windowMs = clock.Lap();
  targetFbo_ = pass.targetFbo;
  // Edge smoothing draws the world into a picture of its own and finishes it into the target.
  finishing_ = QualitySettings::edgeSmoothing();
  for (gl::RenderTarget& picture : pictures_) finishing_ = finishing_ && picture.Ensure(fbW, fbH, "edge smoothing");
  drawFbo_ = finishing_ ? pictures_[picture_].fbo : targetFbo_;
  // What the warm-up before the first frame did not make (the quality or the target changed).
  // It draws into the corner pixel of the window's framebuffer, so not before the previous frame
  // is presented.
  WarmMixes(false);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // Nothing drawn yet: clear the whole screen so areas outside every camera are black.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbW, fbH);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* c : cameras_) DrawCamera(*c, fbW, fbH, shadows, lightVP);
  glDisable(GL_SCISSOR_TEST);
  stats_.camerasMs = clock.Lap();
  if (finishing_) {
    windowPartDue_ = true;
    pendingPass_ = pass;
    pendingPicture_ = picture_;
    pendingCovered_ = covered;
    picture_ = 1 - picture_;
    std::swap(frameUi_, pendingUi_);  // the buffers swap too, so refilling them does not allocate
  } else {
    DrawWindowPart(pass, false, frameUi_);
  }
  stats_.windowMs += clock.Lap();
  UploadAhead();
  glBindVertexArray(0);
  targetFbo_ = 0;
  if (frame_ % 120 == 0) Evict();
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    static int reported = 0;
    if (reported++ < 5) Log::Warning("renderer: OpenGL error " + std::to_string(e) + " in frame");
  }
}

void GlRenderer::CompleteFrame() {
  if (!ready_ || !windowPartDue_) return;
  windowPartDue_ = false;
  targetFbo_ = pendingPass_.targetFbo;
  DrawWindowPart(pendingPass_, true, pendingUi_);
  glBindVertexArray(0);
  targetFbo_ = 0;
}

void GlRenderer::DrawWindowPart(const WindowPass& pass, bool finish, const RecordedUi& ui) {
  if (finish && pendingCovered_) {
    // Smoothing a whole picture that the interface hides would cost the rasteriser as much as
    // in any frame (a third of a loading frame's work); the window is only cleared under it.
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glViewport(0, 0, pass.width, pass.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (finish) {
    Finish(pictures_[pendingPicture_], pass.width, pass.height);
  }
  DrawRecordedUi(ui, pass.width, pass.height);
  if (!pass.scaled) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, pass.targetFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  const PixelRect& dst = pass.destination;
  const bool coversWindow =
      dst.x <= 0 && dst.y <= 0 && dst.x + dst.width >= pass.windowWidth && dst.y + dst.height >= pass.windowHeight;
  if (!coversWindow) {
    glViewport(0, 0, pass.windowWidth, pass.windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A textured quad rather than a blit: blits into a multisampled window are not allowed.
  DrawTextureQuad(offscreen_.color, dst, pass.windowWidth, pass.windowHeight);
  glViewport(0, 0, pass.windowWidth, pass.windowHeight);
  ++stats_.drawCalls;
  stats_.offscreen = true;
}

void GlRenderer::Flush() {
  if (ready_) glFlush();
}

void GlRenderer::Finish(const gl::RenderTarget& picture, int fbW, int fbH) {
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glViewport(0, 0, fbW, fbH);
  DrawFinishTriangle(picture);
}

void GlRenderer::DrawFinishTriangle(const gl::RenderTarget& picture) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(finishProgram_);
  const AtmosphereSettings& a = RenderSettings::atmosphere();
  glUniform1i(Uniform(finishProgram_, "u_picture"), 0);
  glUniform2f(Uniform(finishProgram_, "u_texel"), 1.0f / float(picture.width), 1.0f / float(picture.height));
  glUniform3f(Uniform(finishProgram_, "u_grade"), a.saturation, a.contrast, 0.0f);
  glUniform3f(Uniform(finishProgram_, "u_tint"), a.tint.r, a.tint.g, a.tint.b);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture.color);
  glBindVertexArray(skyVao_);  // no attributes either
  Mark(MixKey(kMixFinish, TargetOf(targetFbo_), false, kDepthOff, PictureKind(picture)));
  {
    SlowGlWatch watch("finish", 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

}  // namespace plat

namespace plat {

void GlRenderer::DrawTextureQuad(unsigned texture, const PixelRect& dst, int windowW, int windowH) {
  glViewport(0, 0, windowW, windowH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(simpleProgram_);
  // Bottom-left origin pixels, as the destination rectangle is given.
  SetMat4(simpleProgram_, "u_mvp", glm::ortho(0.0f, float(windowW), 0.0f, float(windowH), -1.0f, 1.0f));
  glUniform1i(Uniform(simpleProgram_, "u_texture"), 0);
  const float x0 = float(dst.x), y0 = float(dst.y), x1 = x0 + float(dst.width), y1 = y0 + float(dst.height);
  const float quad[4 * 9] = {x0, y0, 0, 1, 1, 1, 1, 0, 0, x1, y0, 0, 1, 1, 1, 1, 1, 0,
                             x1, y1, 0, 1, 1, 1, 1, 1, 1, x0, y1, 0, 1, 1, 1, 1, 0, 1};
  const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  glBindVertexArray(pointVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  Mark(MixKey(kMixPoints, kTargetWindow, false, kDepthOff, PictureKind(offscreen_)));
  {
    SlowGlWatch watch("quad", 0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
}

void GlRenderer::ReleaseOffscreen() {
  if (offscreen_.fbo && pendingPass_.targetFbo == offscreen_.fbo) windowPartDue_ = false;
  offscreen_.Release();
}

void GlRenderer::DrawFrameScaled(int renderW, int renderH, const PixelRect& dst, int windowW, int windowH,
                                 const UiDrawList& ui) {
  if (!ready_) return;
  if (!offscreen_.Ensure(renderW, renderH, "the set resolution")) {
    // Cameras and the interface still map Screen pixels onto whatever size they draw into.
    DrawFrame(windowW, windowH, ui);
    return;
  }
  DrawFrameInto(WindowPass{.targetFbo = offscreen_.fbo,
                           .width = renderW,
                           .height = renderH,
                           .scaled = true,
                           .destination = dst,
                           .windowWidth = windowW,
                           .windowHeight = windowH},
                ui);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowW, windowH);
}

}  // namespace plat
