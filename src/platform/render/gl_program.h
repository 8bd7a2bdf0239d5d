#pragma once
// Compiling and linking GLSL programs. The bodies are written once for OpenGL 3.3 core and
// OpenGL ES 3.0; the version line and precision statements are prepended here. A shader that
// does not compile is logged with its name and the driver's message and yields program 0.
#include <string>

namespace plat::gl {

// Whether the context is OpenGL ES (set by the window once it has a context).
void SetEs(bool es);
bool IsEs();

unsigned CompileProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody);
void DeleteProgram(unsigned program);

}  // namespace plat::gl
