#pragma once
// The interface's 2-D draw list: what the UI layer hands the renderer each frame.
//
// Contract between the two:
//  - Positions are in screen pixels with the origin at the TOP-LEFT, x right, y down, in the
//    pixel space given by `screenSize` (set it to Screen::width()/height() when building; when it
//    is zero the renderer assumes the current screen size). The renderer scales to the real
//    framebuffer if the two differ.
//  - Triangles are indexed; each batch draws indices [firstIndex, firstIndex + indexCount) with
//    one texture and one optional scissor rectangle, in list order (later batches on top). Depth
//    testing is off; blending is straight alpha (src alpha, one minus src alpha).
//  - A batch's texture is a `const Image*` owned by the UI, alive at least until the renderer
//    has drawn the frame. Null means plain white (untextured, colour only). The renderer uploads
//    an image when its id is new or its version changed.
//  - Final colour = texture RGBA * vertex colour (straight alpha, 0..1 floats).
//  - The UI clears and refills UiDrawList::Current() once per frame before the renderer's
//    Render() runs (build it in an EngineSystem with an order below RenderSystem::kSystemOrder (1000), or
//    in LateUpdate). The renderer only reads the list; it never clears it.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/image.h"

namespace plat {

struct UiVertex {
  glm::vec2 position;  // screen pixels, top-left origin
  glm::vec2 uv;        // 0..1, v = 0 at the image's top row
  glm::vec4 color;     // RGBA 0..1, multiplies the texture
};

// Pixels, top-left origin, like the vertices.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const UiRect&) const = default;
};

struct UiBatch {
  const Image* texture = nullptr;  // null: white
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  bool clip = false;  // when set, pixels outside `scissor` are not drawn
  UiRect scissor;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // into `vertices`
  std::vector<UiBatch> batches;
  glm::vec2 screenSize{0, 0};

  // Keeps the capacity, so refilling every frame does not allocate once warmed up.
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
  bool empty() const { return batches.empty(); }

  // Starts a new batch unless the last one has the same texture and clip; returns it.
  UiBatch& BatchFor(const Image* texture, bool clip = false, UiRect scissor = {}) {
    if (!batches.empty()) {
      UiBatch& last = batches.back();
      if (last.texture == texture && last.clip == clip && (!clip || last.scissor == scissor) &&
          last.firstIndex + last.indexCount == indices.size())
        return last;
    }
    UiBatch b;
    b.texture = texture;
    b.firstIndex = static_cast<std::uint32_t>(indices.size());
    b.clip = clip;
    b.scissor = scissor;
    batches.push_back(b);
    return batches.back();
  }

  // An axis-aligned quad: `rect` on screen, `uvRect` (x, y, w, h in 0..1, y down) in the image.
  void AddQuad(const UiRect& rect, const UiRect& uvRect, glm::vec4 color,
               const Image* texture = nullptr, bool clip = false, UiRect scissor = {}) {
    const glm::vec2 p[4] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                            {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    const glm::vec2 t[4] = {{uvRect.x, uvRect.y}, {uvRect.x + uvRect.width, uvRect.y},
                            {uvRect.x + uvRect.width, uvRect.y + uvRect.height},
                            {uvRect.x, uvRect.y + uvRect.height}};
    AddQuad(p, t, color, texture, clip, scissor);
  }

  // A general quad (corners in order around it, e.g. rotated or filled radially).
  void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color,
               const Image* texture = nullptr, bool clip = false, UiRect scissor = {}) {
    UiBatch& batch = BatchFor(texture, clip, scissor);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), quad, quad + 6);
    batch.indexCount += 6;
  }

  // One triangle (for radial fills and other shapes).
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                   const Image* texture = nullptr, bool clip = false, UiRect scissor = {}) {
    UiBatch& batch = BatchFor(texture, clip, scissor);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
    batch.indexCount += 3;
  }

  // The list the UI fills each frame and the renderer draws over the 3-D scene.
  static UiDrawList& Current() {
    static UiDrawList list;
    return list;
  }
};

}  // namespace plat
