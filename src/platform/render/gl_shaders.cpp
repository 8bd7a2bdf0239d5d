/*
 * Builds the GLSL text of the renderer's programs out of string constants. The functions at the
 * end return a fresh string made of any #define lines first, then the shared Grade function where
 * a fragment stage may call it, then the stage's body. The two stages of a program meet by the
 * names of their v_ varyings, some of which exist only under an #ifdef, so both lit stages must be
 * built from the same `features` value. Attribute locations are fixed in the text, and the depth
 * and simple programs reuse the lit program's numbers for the attributes they share with it.
 */
#include "platform/render/gl_shaders.h"

namespace plat::gl {

namespace {

// Turns feature bits into the lines that the lit stages test with #ifdef. For example kLitTextured
// | kLitFog (1 | 8 = 9) gives TEXTURED and FOG, while 0 gives an empty string and so the plain lit
// variant. The newlines matter, because a preprocessor directive runs to the end of its line.
std::string Defines(unsigned features) {
  std::string d;
  if (features & kLitTextured) d += "#define TEXTURED\n";
  // Unlit wins over shadowed: the shadow only scales the sun term, which an unlit variant does not
  // have, so the matrix, varying and sampler would be carried for nothing. Bits 2 | 4 = 6
  // therefore give the same text as 4 alone.
  if ((features & kLitShadowed) && !(features & kLitUnlit)) d += "#define SHADOWED\n";
  if (features & kLitUnlit) d += "#define UNLIT\n";
  if (features & kLitFog) d += "#define FOG\n";
  if (features & kLitGrade) d += "#define GRADE\n";
  return d;
}

// Grading: saturation and contrast about mid grey, then a tint. Shared by the lit and sky
// programs (when they grade themselves) and the finishing pass.
const char* kGrade = R"(
uniform vec3 u_grade;      // saturation, contrast, unused
uniform vec3 u_tint;
vec3 Grade(vec3 c) {
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, u_grade.x);
  c = (c - 0.5) * u_grade.y + 0.5;
  return clamp(c * u_tint, 0.0, 1.0);
}
)";

// The model matrix arrives as four column attributes per instance. Dividing by squared lengths
// keeps normals right under uneven scale: with x scaled by 2, a normal's x is multiplied by 1/4
// and then by 2, giving the 1/2 it needs. Ambient runs from u_groundLight at n.y = -1 to
// u_skyLight at n.y = 1. The shadow coordinate drops w without dividing, so u_shadowMatrix must be
// affine. v_fromCamera stays a vector because its length does not vary linearly across a triangle.
const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_uv;
uniform mat4 u_viewProj;
out vec4 v_color;
#ifndef UNLIT
// Sun and sky light per vertex (the shadow is looked up per pixel): ambient colour, and how
// squarely the face turns to the sun.
uniform vec3 u_skyLight;
uniform vec3 u_groundLight;
uniform vec3 u_lightDir;
uniform vec3 u_ambient;
out vec4 v_light;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef SHADOWED
// Maps world points straight to shadow map texture coordinates and biased depth.
uniform mat4 u_shadowMatrix;
out vec3 v_shadowCoord;
#endif
#ifdef FOG
uniform vec3 u_cameraPos;
out vec3 v_fromCamera;
#endif
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
#ifndef UNLIT
  // The inverse transpose of a rotation times a scale is the matrix with each column divided by
  // its squared length: exact for placed, rotated and scaled objects, and far cheaper per vertex
  // than inverting a matrix.
  mat3 m = mat3(model);
  vec3 inverseSquares = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (a_normal * inverseSquares));
  v_light = vec4(u_ambient * mix(u_groundLight, u_skyLight, n.y * 0.5 + 0.5), max(dot(n, -u_lightDir), 0.0));
#endif
  v_color = a_color * i_color;
#ifdef TEXTURED
  v_uv = a_uv * i_uv.xy + i_uv.zw;
#endif
#ifdef SHADOWED
  v_shadowCoord = (u_shadowMatrix * world).xyz;
#endif
#ifdef FOG
  v_fromCamera = world.xyz - u_cameraPos;
#endif
  gl_Position = u_viewProj * world;
}
)";

// The order is texture, light, fog, grade, so fog hides lit colour and grading also affects the
// fog; alpha skips the last three. Shadow dims only the sun term: at strength 0.8 a fully shaded
// pixel keeps 0.2 of it plus all the ambient. The fade reaches 1 at 1/12 of the map's width from
// its edge; at 0.04 from the edge it is 0.48. Fog from 50 to 150 is passed as (50, 0.01), so a
// distance of 100 mixes in half the fog colour.
const char* kLitFragment = R"(
in vec4 v_color;
#ifndef UNLIT
in vec4 v_light;
uniform vec3 u_lightColor;
#endif
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#ifdef SHADOWED
in vec3 v_shadowCoord;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
#endif
#ifdef FOG
in vec3 v_fromCamera;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;   // start, 1 / (end - start)
#endif
out vec4 o_color;
void main() {
#ifdef TEXTURED
  vec4 base = texture(u_texture, v_uv) * v_color;
#else
  vec4 base = v_color;
#endif
#ifdef UNLIT
  vec3 c = base.rgb;
#else
  float diffuse = v_light.a;
#ifdef SHADOWED
  // One filtered comparison: the driver blends four depth tests, which softens the edge over a
  // texel. Outside the map the clamped edge texels are empty, so it reads as lit; towards the
  // map's edge the shadow fades out, so where it ends is never a line.
  vec2 fromMiddle = abs(v_shadowCoord.xy - 0.5);
  float fade = clamp((0.5 - max(fromMiddle.x, fromMiddle.y)) * 12.0, 0.0, 1.0);
  diffuse *= 1.0 - u_shadowStrength * fade * (1.0 - texture(u_shadowMap, v_shadowCoord));
#endif
  vec3 c = base.rgb * (v_light.rgb + u_lightColor * diffuse);
#endif
#ifdef FOG
  c = mix(c, u_fogColor, clamp((length(v_fromCamera) - u_fogRange.x) * u_fogRange.y, 0.0, 1.0));
#endif
#ifdef GRADE
  c = Grade(c);
#endif
  o_color = vec4(c, base.a);
}
)";

// A full-screen triangle behind everything: the gradient along each pixel's view direction.
const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProj;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vec4 far = u_inverseViewProj * vec4(p, 1.0, 1.0);
  vec4 near = u_inverseViewProj * vec4(p, -1.0, 1.0);
  v_dir = far.xyz / far.w - near.xyz / near.w;
  // On the far plane: drawn after the opaque world, the depth test leaves only the open sky.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised here because interpolation does not keep unit length. Everything
// below the horizon has up = 0 and takes u_skyHorizon. u_skyCurve must be above 0, since GLSL
// leaves pow(0, y) undefined for y <= 0. With a curve of 0.5, up = 0.25 is already halfway to
// u_skyTop.
const char* kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform float u_skyCurve;
out vec4 o_color;
void main() {
  float up = max(normalize(v_dir).y, 0.0);
  vec3 c = mix(u_skyHorizon, u_skyTop, pow(up, u_skyCurve));
#ifdef GRADE
  c = Grade(c);
#endif
  o_color = vec4(c, 1.0);
}
)";

// Positions objects with the same model matrix as the lit stage, so shadows line up with what is
// drawn. The output here is clip space, whereas the lit stage's u_shadowMatrix must end in texture
// coordinates.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_lightViewProj;
void main() {
  gl_Position = u_lightViewProj * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";

// Depth comes from the rasteriser, as gl_FragDepth is not written; the constant colour carries no
// information.
const char* kDepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// No instance attributes are read, so u_mvp alone must take positions to clip space. Location 1,
// the lit program's normal, is left out.
const char* kSimpleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_mvp;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// The texture is sampled for every pixel, so plain coloured shapes need a white texture bound.
const char* kSimpleFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// A triangle over the whole target (the picture is read by pixel position).
const char* kFinishVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing on the finished colours: where the brightness changes across a pixel, blend it
// with two samples along the edge (perpendicular to the change), reaching further the flatter
// the edge runs. The centre and its four diagonal neighbours are read unfiltered, which on a
// software rasteriser costs a third of a filtered read; only the two samples along the edge are
// filtered. Flat areas come out as they were.
const char* kFinishFragment = R"(
uniform sampler2D u_picture;
uniform vec2 u_texel;      // one texel in uv
out vec4 o_color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec3 centre = texelFetch(u_picture, at, 0).rgb;
  float lumaC = Luma(centre);
  float nw = Luma(texelFetch(u_picture, at + ivec2(-1, 1), 0).rgb);
  float ne = Luma(texelFetch(u_picture, at + ivec2(1, 1), 0).rgb);
  float sw = Luma(texelFetch(u_picture, at + ivec2(-1, -1), 0).rgb);
  float se = Luma(texelFetch(u_picture, at + ivec2(1, -1), 0).rgb);
  float lo = min(lumaC, min(min(nw, ne), min(sw, se)));
  float hi = max(lumaC, max(max(nw, ne), max(sw, se)));
  vec2 along = vec2((nw + ne) - (sw + se), (nw + sw) - (ne + se));
  float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(along.x), abs(along.y)) + damp);
  along = clamp(along * scale, vec2(-8.0), vec2(8.0)) * u_texel * 0.5;
  vec2 uv = (gl_FragCoord.xy) * u_texel;
  vec3 wide = 0.5 * centre + 0.25 * (texture(u_picture, uv - along).rgb + texture(u_picture, uv + along).rgb);
  float lumaWide = Luma(wide);
  // The wide blend overshoots where it crosses a second edge: keep the pixel as it is there.
  vec3 c = (lumaWide < lo || lumaWide > hi) ? centre : wide;
  o_color = vec4(Grade(c), 1.0);
}
)";

}  // namespace

std::string LitVertexSource(unsigned features) { return Defines(features) + kLitVertex; }
// Grade has to stand before the body that calls it. It is included in each variant, but only
// called where GRADE is defined.
std::string LitFragmentSource(unsigned features) { return Defines(features) + kGrade + kLitFragment; }
// Reads no vertex attributes: gl_VertexID 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), which cover the whole target, so it must be drawn as three vertices.
std::string SkyVertexSource() { return kSkyVertex; }
std::string SkyFragmentSource(bool grade) { return std::string(grade ? "#define GRADE\n" : "") + kGrade + kSkyFragment; }
std::string DepthVertexSource() { return kDepthVertex; }
std::string DepthFragmentSource() { return kDepthFragment; }
std::string SimpleVertexSource() { return kSimpleVertex; }
std::string SimpleFragmentSource() { return kSimpleFragment; }
std::string FinishVertexSource() { return kFinishVertex; }
// Grades unconditionally, with no define, so a picture passed through it should come from lit and
// sky variants without GRADE or it is graded twice.
std::string FinishFragmentSource() { return std::string(kGrade) + kFinishFragment; }

}  // namespace plat::gl
