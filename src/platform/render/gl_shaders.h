#pragma once
// The GLSL of every program the GL renderer draws with.
//
// The lit program comes in variants, one per combination of LitFeature bits, each compiled with
// only the code its items need. On a software rasteriser a branch on a uniform still runs both
// sides for every pixel, so a texture lookup or a shadow tap that an item does not use costs as
// much as one it does; a variant without it costs nothing.
#include <string>

namespace plat::gl {

enum LitFeature : unsigned {
  kLitTextured = 1u << 0,  // samples u_texture (else the vertex and instance colours alone)
  kLitShadowed = 1u << 1,  // one filtered tap of the sun's shadow map
  kLitUnlit = 1u << 2,     // colour as it is, no sun or ambient light (text, painted signs)
  kLitFog = 1u << 3,       // linear distance fog
  kLitGrade = 1u << 4,     // colour grading in this pass (else a later pass grades the frame)
};
constexpr unsigned kLitVariantCount = 1u << 5;

// Shader sources. The version line and precision statements come from CompileProgram.
std::string LitVertexSource(unsigned features);
std::string LitFragmentSource(unsigned features);
// The gradient behind everything; `grade` as kLitGrade.
std::string SkyVertexSource();
std::string SkyFragmentSource(bool grade);
std::string DepthVertexSource();
std::string DepthFragmentSource();
// Particles, the interface and textured quads: placed vertices, texture times colour.
std::string SimpleVertexSource();
std::string SimpleFragmentSource();
// The last pass of the 3-D picture: anti-aliasing of edges and colour grading in one go.
std::string FinishVertexSource();
std::string FinishFragmentSource();

}  // namespace plat::gl
