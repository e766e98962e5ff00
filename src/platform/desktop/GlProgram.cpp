/*
 * Builds a GLSL program from two sources and sets its uniforms by name. Build must succeed before
 * the rest is useful, and Use must have made this program current before a Set, because the
 * glUniform calls write to the current program.
 */
#include "platform/desktop/GlProgram.h"

#include <epoxy/gl.h>

namespace {
// Returns 0 on failure with the driver's message in log, and leaves no shader object behind.
GLuint Compile(GLenum type, const char* source, std::string& log) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& name, const char* vs, const char* fs, std::string& error) {
  std::string log;
  GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
  if (!v) {
    error = "shader " + name + " (vertex): " + log;
    return false;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
  if (!f) {
    glDeleteShader(v);
    error = "shader " + name + " (fragment): " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // The linked program keeps its own executable, so the shaders can go whether or not linking
  // worked; while attached they are only marked for deletion.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetProgramInfoLog(program_, sizeof buf - 1, nullptr, buf);
    error = "shader " + name + " (link): " + buf;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A name the program lacks gives -1, which is cached too; GL silently ignores writes to location
  // -1.
  const int loc = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

void GlProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlProgram::Set(const char* u, const Vector3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
void GlProgram::Set(const char* u, const Color& c) { glUniform4f(Location(u), c.r, c.g, c.b, c.a); }
void GlProgram::Set(const char* u, float x, float y, float z, float w) { glUniform4f(Location(u), x, y, z, w); }
// GL_FALSE means m.m is already column by column, as GL expects.
void GlProgram::Set(const char* u, const Matrix4x4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, m.m); }
void GlProgram::SetMat3(const char* u, const Matrix4x4& m) {
  // Takes the first three entries of the first three columns; indices 3, 7 and 11 and the
  // translation in 12 to 14 are left out.
  const float r[9] = {m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]};
  glUniformMatrix3fv(Location(u), 1, GL_FALSE, r);
}
