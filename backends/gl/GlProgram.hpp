#pragma once
#include <epoxy/gl.h>

#include <string>

namespace engine {

/// A linked vertex + fragment shader pair. The sources start after the #version line, which is
/// chosen for the context (GLSL 3.30 core or GLSL ES 3.00). Needs a current GL context for its
/// whole life.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` holding the driver's log and `name`.
  bool Build(const std::string& name, const char* vertex, const char* fragment, bool gles,
             std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace engine
