#pragma once
// The OpenGL drawing of a frame (OpenGL 3.3 core within the OpenGL ES 3.0 subset). Needs a
// current context; everything it learns about the scene comes from the GL-free parts
// (cameras, draw queues, particle systems, the interface draw list).
//
// Order: shadow map of the main light (from the first camera's view) -> for every enabled
// camera in depth order: clear, opaque runs (instanced), the sky into what they left open,
// transparent items far to near, particles -> edge smoothing and grading of the world's picture
// -> the interface draw list over everything, sharp. With edge smoothing the last two are drawn
// at the start of the next frame (see CompleteFrame).
//
// Each opaque run picks the lit program variant it needs (texture, shadow, fog, lighting): on a
// software rasteriser every pixel pays for all the code a program has, used or not.
//
// DrawFrameScaled does the same into an offscreen framebuffer (colour texture and depth
// renderbuffer) of the screen size and then stretches it into the window with a linear-filtered
// blit, for a set resolution that differs from the window's.
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/draw_queue.h"
#include "platform/render/gl_lit_programs.h"
#include "platform/render/gl_render_target.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/screen_presentation.h"
#include "platform/render/ui_draw_list.h"

namespace plat {

class Camera;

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
  // Milliseconds per pass, filled only while pass timing is on (it waits for the GPU after each
  // pass, so it slows the frame it measures: for benchmarks and the profiler, not for play).
  // `windowMs`: the part drawn into the window (edge smoothing, the interface), for the frame
  // before when edges are smoothed (see GlRenderer::CompleteFrame).
  double shadowMs = 0, camerasMs = 0, windowMs = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // Compiles the shaders and makes the buffers; false (logged) when something fails.
  bool Init();
  void Shutdown();
  bool ready() const { return ready_; }
  // Makes the machine code of every program in every mix of state a frame can draw with, for a
  // frame of this size (drawn offscreen and stretched into the window, or not), by drawing one
  // pixel with each (see the .cpp). For before the first frame: a few hundred milliseconds on
  // software GL.
  void Prewarm(int framebufferWidth, int framebufferHeight, bool offscreen);
  // Uploads a texture now rather than in the first frame that draws it.
  void Preload(const Image& image);
  // The mixes drawn so far that were not made ahead, described (tests).
  std::vector<std::string> UnwarmedDraws() const;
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
  void ReleaseScene() {
    windowPartDue_ = false;
    for (gl::RenderTarget& picture : pictures_) picture.Release();
  }
  // With edge smoothing, a frame draws its world into the world's picture and leaves the rest
  // (smoothing that picture into the window, the interface over it, the stretch of a set
  // resolution) to the start of the next frame, while the rasteriser is still drawing the
  // world: on software GL the next frame's game update and shadow map are set up meanwhile
  // instead of waiting for it. The window therefore holds the frame before the one drawn last.
  // This draws the rest of the last frame now, if it is still due (before a screenshot).
  void CompleteFrame();
  const RenderStats& stats() const { return stats_; }
  void SetPassTiming(bool on) { passTiming_ = on; }
  // Hands what is drawn so far to the rasteriser without waiting for it.
  void Flush();
  // Runs once in every frame, after the shadow map is drawn and before anything is drawn into
  // the window's framebuffer. The render system presents the previous frame here: on software
  // GL the rasteriser's threads then finish it while this thread runs the game's update and
  // sets up the shadow map, instead of the two taking turns.
  std::function<void()> beforeWindowDraws;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    int indexCount = 0;
    int shadowIndexCount = 0;  // the mesh's shadow triangles, after its triangles in the buffer
    std::uint64_t lastUsed = 0;
  };
  struct GpuTexture {
    unsigned texture = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };

  GpuMesh* MeshFor(const Mesh& mesh);
  // The world passes upload what is new only up to a budget a frame: a level's creation frame
  // would otherwise upload all of it at once (behind the loading overlay, which the world is
  // drawn under). What is over the budget is drawn from the next frame, when it is its turn;
  // null / false until then. Changed versions of meshes already up (dents) always go.
  static constexpr double kNewUploadBudgetMs = 3.0;
  // Uploading ahead stops once the frame has run this long (but for one renderer a frame).
  static constexpr double kUploadAheadUntilMs = 9.0;
  GpuMesh* WorldMesh(const Mesh& mesh);
  bool WorldTexture(const Image* image, unsigned& texture);
  unsigned TextureFor(const Image* image);
  void UploadMipmaps(const Image& image);
  void Evict();
  void UploadAhead();
  // A mix: the program, the target (shadow map, a picture of ours, the window), blending, depth
  // use and the kind of texture read; llvmpipe makes one piece of machine code for each.
  enum MixProgram : unsigned {  // after the lit variants
    kMixSky = gl::kLitVariantCount, kMixGradedSky, kMixUi, kMixPoints, kMixDepth, kMixFinish, kMixPrograms
  };
  enum MixTarget : unsigned { kTargetShadow, kTargetPicture, kTargetWindow, kMixTargets };
  enum MixDepth : unsigned { kDepthOff, kDepthWrite, kDepthTest, kMixDepths };
  // None; then clamped or repeating (mipmapped), sharp or smooth, sides a power of two or not.
  static constexpr unsigned kMixTextures = 9;
  static constexpr unsigned kMixCount = unsigned(kMixPrograms) * unsigned(kMixTargets) * 2 * unsigned(kMixDepths) * kMixTextures;
  static unsigned MixKey(unsigned program, unsigned target, bool blend, unsigned depth, unsigned texture);
  unsigned TargetOf(unsigned fbo) const;
  static unsigned TextureKind(const Image* image);
  static unsigned PictureKind(const gl::RenderTarget& target);
  // Notes a mix as drawn, or as made ahead while warming.
  void Mark(unsigned key);
  // Draws one pixel with each mix not made yet: all of them (`everything`, fog and grading both
  // ways), or this frame's within a small budget.
  void WarmMixes(bool everything);
  void WarmShadowPass();
  // Makes a texture transparent black on the card (cheaper than copying a blank picture up).
  void ClearTexture(unsigned texture);
  void WarmSky(int program);
  void DrawSkyTriangle();
  void SetShadowPassState();
  void WarmDraw(unsigned frameFeatures, unsigned lighting, unsigned textureKind, bool blended);
  void WarmStream(bool interface, unsigned textureKind);
  void WarmFinish();
  void DrawFinishTriangle(const gl::RenderTarget& picture);
  bool ComputeShadow(Mat4& lightViewProjection);
  // Makes the map's texture and framebuffer at this size, filtered for this kind of shadow.
  void EnsureShadowMap(int size, LightShadows kind);
  void RenderShadowMap(const Mat4& lightViewProjection, LightShadows kind);
  void DrawCamera(const Camera& camera, int fbWidth, int fbHeight, bool withShadows, const Mat4& lightVP);
  gl::LitCameraValues CameraValues(const Camera& camera, const Mat4& lightVP) const;
  // LitFeature bits every item of the frame shares (fog, grading).
  unsigned FrameFeatures() const;
  // `frameFeatures` kShadowPass: depth only, for the shadow map.
  static constexpr unsigned kShadowPass = ~0u;
  void DrawItems(const std::vector<DrawItem>& items, const std::vector<DrawRun>& runs, unsigned frameFeatures);
  // Binds the lit variant and texture the item needs; `bound` is the variant bound so far.
  bool UseLitFor(const DrawItem& item, unsigned frameFeatures, unsigned& bound, bool blended);
  // Copies items[first, first + count) to the start of the instance buffer.
  void UploadInstances(const std::vector<DrawItem>& items, std::uint32_t first, std::uint32_t count);
  // Points the bound mesh array's per-instance attributes at the instance buffer (once, in MeshFor).
  void PointInstanceAttributes();
  void DrawParticles(const Camera& camera);
  // Over the part of the viewport that looks up (the clear gave the rest its horizon colour).
  void DrawSky(const Camera& camera, const PixelRect& viewport);
  // Smooths the edges of the world's picture and grades it into the target framebuffer.
  void Finish(const gl::RenderTarget& picture, int fbWidth, int fbHeight);
  // Where a frame ends up: its target (the window's framebuffer, or a set resolution's picture
  // then stretched into `destination` of the window).
  struct WindowPass {
    unsigned targetFbo = 0;
    int width = 0, height = 0;
    bool scaled = false;
    PixelRect destination{};
    int windowWidth = 0, windowHeight = 0;
    bool operator==(const WindowPass&) const = default;
  };
  // The interface as drawn: the list's geometry and each batch's texture on the card, kept
  // for when the window part is drawn (the list's images may be gone by the next frame).
  struct RecordedUiBatch {
    unsigned texture = 0, textureKind = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
    bool clip = false;
    UiRect scissor;
  };
  struct RecordedUi {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<RecordedUiBatch> batches;
    float listWidth = 0, listHeight = 0;
  };
  void DrawFrameInto(const WindowPass& pass, const UiDrawList& ui);
  // The part of a frame drawn into the window once its world is in the target or the picture:
  // the edge smoothing (when `finish`), the interface, the stretch of a set resolution.
  void DrawWindowPart(const WindowPass& pass, bool finish, const RecordedUi& ui);
  void RecordUi(const UiDrawList& ui, RecordedUi& into);
  void DrawRecordedUi(const RecordedUi& ui, int fbWidth, int fbHeight);
  void DrawTextureQuad(unsigned texture, const PixelRect& destination, int windowWidth, int windowHeight);

  bool ready_ = false;
  bool passTiming_ = false;
  gl::LitPrograms lit_;
  unsigned depthProgram_ = 0, simpleProgram_ = 0, finishProgram_ = 0;
  std::array<unsigned, 2> skyPrograms_{};  // without and with grading
  unsigned skyVao_ = 0;  // no attributes: the sky triangle comes from gl_VertexID
  unsigned instanceVbo_ = 0;
  // The stream buffer's two layouts, each in a vertex array of its own (see Init).
  unsigned uiVao_ = 0, pointVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  int shadowFilter_ = 0;
  // The framebuffer DrawFrame finishes into (0: the window's), and the one the cameras draw
  // into (the same, or the world's own picture when edges are smoothed).
  unsigned targetFbo_ = 0;
  unsigned drawFbo_ = 0;
  bool finishing_ = false;
  gl::RenderTarget offscreen_;  // the set resolution
  // The world before edge smoothing, two by turns: the last frame's window part still reads the
  // one its world went into while this frame draws into the other.
  std::array<gl::RenderTarget, 2> pictures_;
  int picture_ = 0;  // this frame's
  // The last frame's window part, still to be drawn (see CompleteFrame), and where to.
  bool windowPartDue_ = false;
  int pendingPicture_ = 0;
  WindowPass pendingPass_;
  // Whether that frame's world lay under an interface that covers the screen (a loading
  // overlay): its picture is then not smoothed into the window, which the interface hides.
  bool pendingCovered_ = false;
  // This frame's interface, recorded before anything is drawn (its new glyphs go up while the
  // rasteriser has nothing queued that reads the atlas), and the last frame's, still to be drawn.
  RecordedUi frameUi_, pendingUi_;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  unsigned whiteTexture_ = 0;
  Image particleDot_;
  std::uint64_t frame_ = 0;
  double newUploadMs_ = 0;  // spent this frame on first uploads in the world passes
  // Uploading ahead: renderers seen, and where the scan of new ones stands.
  std::uint64_t renderersSeen_ = 0;
  size_t uploadScan_ = 0;
  bool uploadPending_ = false;
  RenderStats stats_;
  DrawQueue queue_;
  std::vector<Camera*> cameras_;
  std::vector<float> scratch_;  // interleaving buffer, reused every frame
  std::vector<std::uint32_t> scratchIndices_;
  std::vector<std::pair<int, int>> bands_;  // rows of a texture to copy up, reused
  std::array<std::vector<std::uint8_t>, 2> mips_;  // mipmap levels being made, alternately
  // Warming up the software rasteriser's programs (see WarmMixes).
  bool warming_ = false;
  std::bitset<kMixCount> drawnMixes_, warmedMixes_;
  unsigned clearFbo_ = 0;
  std::vector<std::shared_ptr<Image>> warmTextures_;  // by texture kind - 1
  std::shared_ptr<Mesh> warmMesh_;
  std::vector<DrawItem> warmItems_;
};

}  // namespace plat
