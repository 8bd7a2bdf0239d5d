/*
 * Keeps one compiled program per distinct feature combination and feeds it the current camera's
 * values on demand. Init() fills the slots, BeginCamera() stores new values and advances a
 * counter, and Use() uploads them when the variant's own counter differs. BeginCamera() therefore
 * has to come before the first Use(), as both counters start at 0 and would match without an
 * upload.
 */
#include "platform/render/gl_lit_programs.h"

#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/gl_program.h"

namespace plat::gl {

// The mask works as long as kLitVariantCount is a power of two. Unlit plus shadowed comes out as
// unlit alone, while shadowed alone stays as it is.
unsigned CanonicalLitFeatures(unsigned features) {
  features &= kLitVariantCount - 1;
  if (features & kLitUnlit) features &= ~kLitShadowed;
  return features;
}

bool LitPrograms::Init() {
  for (unsigned f = 0; f < kLitVariantCount; ++f) {
    // Slots of non-canonical combinations stay empty; Use() maps its argument the same way and so
    // does not land on them.
    if (CanonicalLitFeatures(f) != f) continue;
    Variant& v = variants_[f];
    const std::string name = "lit " + std::to_string(f);
    v.program = CompileProgram(name.c_str(), LitVertexSource(f), LitFragmentSource(f));
    if (!v.program) {
      Shutdown();
      return false;
    }
    const GLuint p = v.program;
    auto at = [p](const char* uniform) { return glGetUniformLocation(p, uniform); };
    v.at = {at("u_viewProj"),     at("u_shadowMatrix"),   at("u_cameraPos"),  at("u_ambient"),
            at("u_skyLight"),     at("u_groundLight"),    at("u_lightDir"),   at("u_lightColor"),
            at("u_shadowStrength"), at("u_fogColor"),     at("u_fogRange"),   at("u_grade"),
            at("u_tint"),         at("u_texture"),        at("u_shadowMap")};
    // glUniform1i writes to the bound program, which keeps the value, so the sampler units need
    // setting just once.
    glUseProgram(p);
    // Fixed texture units: the item's texture on 0, the shadow map on 1.
    if (v.at.texture >= 0) glUniform1i(v.at.texture, 0);
    if (v.at.shadowMap >= 0) glUniform1i(v.at.shadowMap, 1);
  }
  glUseProgram(0);
  return true;
}

void LitPrograms::Shutdown() {
  for (Variant& v : variants_) {
    DeleteProgram(v.program);
    // Also clears the camera number, so a recompiled variant does not pass for one that already
    // holds the current values.
    v = {};
  }
}

void LitPrograms::BeginCamera(const LitCameraValues& values) {
  values_ = values;
  ++camera_;
}

unsigned LitPrograms::Use(unsigned features) {
  Variant& v = variants_[CanonicalLitFeatures(features)];
  if (!v.program) return 0;
  glUseProgram(v.program);
  if (v.camera != camera_) {
    Upload(v);
    v.camera = camera_;
  }
  return v.program;
}

void LitPrograms::Upload(Variant& v) const {
  // Locations of uniforms a variant does not have are -1, which GL ignores.
  const Locations& a = v.at;
  const LitCameraValues& c = values_;
  glUniformMatrix4fv(a.viewProj, 1, GL_FALSE, glm::value_ptr(c.viewProj));
  glUniformMatrix4fv(a.shadowMatrix, 1, GL_FALSE, glm::value_ptr(c.shadowMatrix));
  glUniform3fv(a.cameraPos, 1, glm::value_ptr(c.cameraPos));
  glUniform3fv(a.ambient, 1, glm::value_ptr(c.ambient));
  glUniform3fv(a.skyLight, 1, glm::value_ptr(c.skyLight));
  glUniform3fv(a.groundLight, 1, glm::value_ptr(c.groundLight));
  glUniform3fv(a.lightDir, 1, glm::value_ptr(c.lightDir));
  glUniform3fv(a.lightColor, 1, glm::value_ptr(c.lightColor));
  glUniform1f(a.shadowStrength, c.shadowStrength);
  glUniform3fv(a.fogColor, 1, glm::value_ptr(c.fogColor));
  glUniform2fv(a.fogRange, 1, glm::value_ptr(c.fogRange));
  glUniform3fv(a.grade, 1, glm::value_ptr(c.grade));
  glUniform3fv(a.tint, 1, glm::value_ptr(c.tint));
}

}  // namespace plat::gl
