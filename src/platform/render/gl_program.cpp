/*
 * Builds GL programs from shader bodies that carry no version line. CompileProgram() compiles both
 * stages through Compile(), which prepends the header for the current API, then links them.
 * SetEs() has to be called before compiling, because the flag is read at that moment and existing
 * programs are not rebuilt.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include "platform/core/log.h"

namespace plat::gl {

namespace {
bool g_es = false;

std::string Header(bool fragment) {
  if (g_es)
    return fragment ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                    : "#version 300 es\nprecision highp float;\n";
  return "#version 330 core\n";
}

GLuint Compile(const char* name, GLenum kind, const std::string& body) {
  // GLSL wants the version directive ahead of everything but comments and white space, so the
  // header goes first.
  const std::string source = Header(kind == GL_FRAGMENT_SHADER) + body;
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[2048] = {0};
    glGetShaderInfoLog(shader, sizeof(message) - 1, nullptr, message);
    Log::Error(std::string("renderer: shader '") + name + "' (" +
               (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") did not compile: " + message);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

void SetEs(bool es) { g_es = es; }
bool IsEs() { return g_es; }

unsigned CompileProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  // Checked after both stages have been compiled, so one run logs the errors of both; the stage
  // that did compile is freed here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only flags attached shaders for deletion: they go when the program does, and on a failed
  // link nothing more needs freeing.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[2048] = {0};
    glGetProgramInfoLog(program, sizeof(message) - 1, nullptr, message);
    Log::Error(std::string("renderer: shader '") + name + "' did not link: " + message);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void DeleteProgram(unsigned program) {
  if (program) glDeleteProgram(program);
}

}  // namespace plat::gl
