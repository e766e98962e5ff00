#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Compiles and links; on failure `error` holds the driver's log.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  unsigned id() const { return program_; }

  void Set(const char* uniform, int v);
  void Set(const char* uniform, float v);
  void Set(const char* uniform, const Vector3& v);
  void Set(const char* uniform, const Color& c);
  void Set(const char* uniform, float x, float y, float z, float w);
  void Set(const char* uniform, const Matrix4x4& m);
  // The upper-left 3x3 of `m`.
  void SetMat3(const char* uniform, const Matrix4x4& m);

 private:
  int Location(const char* uniform);
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};
