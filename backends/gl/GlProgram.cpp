/*
 * Compiles a vertex and a fragment shader and links them into a program, reporting the driver's
 * log on failure. Build replaces the held program only once the new one has linked, so a failed
 * rebuild leaves the former usable. Uniform locations must be asked for again after a successful
 * rebuild.
 */
#include "backends/gl/GlProgram.hpp"

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length includes the closing NUL and is 0 without a log; the single zero byte then gives an
  // empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const char* source, bool gles, std::string& error) {
  const char* header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  // GL joins the two strings, which puts the #version line first, as GLSL requires.
  const char* parts[] = {header, source};
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertex, const char* fragment, bool gles,
                      std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, error);
  if (!vs) {
    error = name + " " + error;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, error);
  if (!fs) {
    glDeleteShader(vs);
    error = name + " " + error;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = name + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace engine
