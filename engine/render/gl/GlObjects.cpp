/*
 * Builds GL programs from shader sources and uploads single-channel textures, returning owners
 * that delete the GL object. BuildProgram compiles both shaders, links them and puts the driver's
 * log into `error` when a step fails; the shader objects live only as long as the build.
 */
#include "engine/render/gl/GlObjects.h"

#include <algorithm>
#include <vector>

namespace engine::gl {

namespace {

// A shader object, deleted when the program is linked (or the build fails).
struct ShaderOwner {
  GLuint id = 0;
  ~ShaderOwner() {
    if (id) glDeleteShader(id);
  }
};

bool Compile(GLenum type, const char* source, ShaderOwner& out, std::string& error) {
  out.id = glCreateShader(type);
  glShaderSource(out.id, 1, &source, nullptr);
  glCompileShader(out.id);
  GLint ok = 0;
  glGetShaderiv(out.id, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  GLint length = 0;
  glGetShaderiv(out.id, GL_INFO_LOG_LENGTH, &length);
  // The vector starts as zeros and holds at least one byte, so the log reads as an empty string
  // even when the driver reports length 0.
  std::vector<char> log(size_t(std::max(length, 1)));
  glGetShaderInfoLog(out.id, GLsizei(log.size()), nullptr, log.data());
  error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  return false;
}

}  // namespace

GlProgram BuildProgram(const char* name, const char* vs, const char* fs, std::string& error) {
  ShaderOwner v, f;
  // The fragment shader is not compiled after the vertex shader fails, so `error` holds the first
  // failure's message.
  if (!Compile(GL_VERTEX_SHADER, vs, v, error) || !Compile(GL_FRAGMENT_SHADER, fs, f, error)) {
    error = std::string(name) + ": " + error;
    return {};
  }
  GlProgram program = GlProgram::Create();
  glAttachShader(program.Id(), v.id);
  glAttachShader(program.Id(), f.id);
  glLinkProgram(program.Id());
  // GL keeps a deleted shader alive while it is attached; detaching lets the ShaderOwner
  // destructors really free both.
  glDetachShader(program.Id(), v.id);
  glDetachShader(program.Id(), f.id);
  GLint ok = 0;
  glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program.Id(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetProgramInfoLog(program.Id(), GLsizei(log.size()), nullptr, log.data());
    error = std::string(name) + ": link: " + log.data();
    return {};
  }
  return program;
}

GlTexture MakeCoverageTexture(int width, int height, const unsigned char* pixels, bool mipmaps) {
  GlTexture t = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, t.Id());
  // Rows are packed without padding. With GL's default alignment of 4, a texture 5 pixels wide
  // would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

}  // namespace engine::gl
