#pragma once
// The OpenGL drawing of a frame (OpenGL 3.3 core within the OpenGL ES 3.0 subset). Needs a
// current context; everything it learns about the scene comes from the GL-free parts
// (cameras, draw queues, particle systems, the interface draw list).
//
// Order: shadow map of the main light (from the first camera's view) -> for every enabled
// camera in depth order: clear, opaque runs (instanced), transparent items far to near,
// particles -> the interface draw list over everything.
//
// DrawFrameScaled does the same into an offscreen framebuffer (colour texture and depth
// renderbuffer) of the screen size and then stretches it into the window with a linear-filtered
// blit, for a set resolution that differs from the window's.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/draw_queue.h"
#include "platform/render/image.h"
#include "platform/render/screen_presentation.h"

namespace plat {

class Camera;
class Light;
struct UiDrawList;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int instances = 0;
  int shadowCasters = 0;
  int particles = 0;
  int uiBatches = 0;
  int meshUploads = 0;
  int textureUploads = 0;
  bool offscreen = false;  // drawn at a set resolution and scaled to the window
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // Compiles the shaders and makes the buffers; false (logged) when something fails.
  bool Init();
  void Shutdown();
  bool ready() const { return ready_; }
  // Draws cameras and the interface into the default framebuffer of this size.
  void DrawFrame(int framebufferWidth, int framebufferHeight, const UiDrawList& ui);
  // Draws at renderWidth x renderHeight offscreen, then scales the picture into `destination`
  // of the default framebuffer. Leaves the default framebuffer bound. Falls back to drawing
  // straight into the window (windowWidth x windowHeight) when the offscreen target cannot be
  // made.
  void DrawFrameScaled(int renderWidth, int renderHeight, const PixelRect& destination, int windowWidth,
                       int windowHeight, const UiDrawList& ui);
  // Frees the offscreen target (the renderer calls it when drawing goes back to full size).
  void ReleaseOffscreen();
  const RenderStats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    int indexCount = 0;
    std::uint64_t lastUsed = 0;
  };
  struct GpuTexture {
    unsigned texture = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };

  GpuMesh* MeshFor(const Mesh& mesh);
  unsigned TextureFor(const Image* image);
  void Evict();
  void UploadAhead();
  bool ComputeShadow(Mat4& lightViewProjection);
  void RenderShadowMap(const Mat4& lightViewProjection);
  void DrawCamera(const Camera& camera, int fbWidth, int fbHeight, bool withShadows, const Mat4& lightVP);
  void DrawItems(const std::vector<DrawItem>& items, const std::vector<DrawRun>& runs, bool shadowPass,
                 int shadowMode);
  void UploadInstances(const std::vector<DrawItem>& items);
  void BindInstanceAttributes(std::uint32_t firstInstance);
  void DrawParticles(const Camera& camera);
  void SetAtmosphereUniforms(unsigned program, const Camera& camera);
  void DrawSky(const Camera& camera);
  void DrawUi(const UiDrawList& ui, int fbWidth, int fbHeight);
  bool EnsureOffscreen(int width, int height);
  void DrawTextureQuad(unsigned texture, const PixelRect& destination, int windowWidth, int windowHeight);

  bool ready_ = false;
  unsigned litProgram_ = 0, depthProgram_ = 0, simpleProgram_ = 0, skyProgram_ = 0;
  unsigned skyVao_ = 0;  // no attributes: the sky triangle comes from gl_VertexID
  unsigned instanceVbo_ = 0;
  unsigned streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  // The framebuffer DrawFrame draws into (0: the window's).
  unsigned targetFbo_ = 0;
  unsigned offscreenFbo_ = 0, offscreenColor_ = 0, offscreenDepth_ = 0;
  int offscreenWidth_ = 0, offscreenHeight_ = 0;
  bool offscreenFailed_ = false;  // reported once per size
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  unsigned whiteTexture_ = 0;
  Image particleDot_;
  std::uint64_t frame_ = 0;
  // Uploading ahead: renderers seen, and where the scan of new ones stands.
  std::uint64_t renderersSeen_ = 0;
  size_t uploadScan_ = 0;
  bool uploadPending_ = false;
  RenderStats stats_;
  DrawQueue queue_;
  std::vector<Camera*> cameras_;
  std::vector<float> scratch_;  // interleaving buffer, reused every frame
  std::vector<std::uint32_t> scratchIndices_;
};

}  // namespace plat
