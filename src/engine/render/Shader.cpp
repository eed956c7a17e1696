/*
 * Turns a pair of GLSL sources into a linked program and passes uniform values to it. Compile runs
 * both stages through CompileStage, links them and hands back either a Shader owning the program
 * or an error text, deleting the GL objects made so far on each failure. The setters are static
 * and act on whichever program is bound, so Use must come before them, with locations taken from
 * that same program.
 */
#include "engine/render/Shader.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Compiles one stage; on failure returns 0 and fills error with the driver's log.
GLuint CompileStage(GLenum stage, std::string_view source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed explicitly because a string_view need not end in a null character.
  GLint length = GLint(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // GL's log length counts the closing null and may be 0 when there is no log; at least one
  // character keeps the buffer a valid empty string.
  std::string log(size_t(std::max(logLength, 1)), '\0');
  glGetShaderInfoLog(shader, logLength, nullptr, log.data());
  // Going through c_str() cuts the text at the first null, so the padding does not end up in the
  // message.
  error = log.c_str();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderResult Shader::Compile(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  std::string error;
  GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return {nullptr, std::string(name) + " (vertex): " + error};
  GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    // The vertex stage did compile, so it has to be deleted here before leaving.
    glDeleteShader(vertex);
    return {nullptr, std::string(name) + " (fragment): " + error};
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion; GL frees them together with the program, so no
  // later clean-up is needed.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(size_t(std::max(logLength, 1)), '\0');
    glGetProgramInfoLog(program, logLength, nullptr, log.data());
    glDeleteProgram(program);
    return {nullptr, std::string(name) + " (link): " + log.c_str()};
  }
  // The constructor is private, which std::make_shared could not reach.
  std::shared_ptr<Shader> shader(new Shader());
  shader->_program = program;
  shader->_name = name;
  return {std::move(shader), {}};
}

Shader::~Shader() {
  if (_program) glDeleteProgram(_program);
}

void Shader::Use() const { glUseProgram(_program); }

int Shader::Location(const char* uniform) const { return glGetUniformLocation(_program, uniform); }

// The name matters only on a slot's first use; a later call with another name on that slot still
// returns the first location.
int Shader::CachedLocation(size_t slot, const char* uniform) const {
  // Slot 3 on an empty cache grows it to four entries of -2. The mark differs from GL's -1 so that
  // a missing uniform is remembered too and asked for only once.
  if (slot >= _cache.size()) _cache.resize(slot + 1, -2);
  if (_cache[slot] == -2) _cache[slot] = Location(uniform);
  return _cache[slot];
}

void Shader::Set(int location, float value) {
  if (location >= 0) glUniform1f(location, value);
}
void Shader::Set(int location, int value) {
  if (location >= 0) glUniform1i(location, value);
}
void Shader::Set(int location, IVec2 value) {
  if (location >= 0) glUniform2i(location, value.x, value.y);
}
void Shader::Set(int location, Vec2 value) {
  if (location >= 0) glUniform2f(location, value.x, value.y);
}
void Shader::Set(int location, Vec3 value) {
  if (location >= 0) glUniform3f(location, value.x, value.y, value.z);
}
void Shader::Set(int location, Vec4 value) {
  if (location >= 0) glUniform4f(location, value.x, value.y, value.z, value.w);
}
void Shader::Set(int location, const Mat4& value) {
  // No transposing: glm stores matrices by column, as GL expects.
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
