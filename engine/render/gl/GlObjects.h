#pragma once
// Owners of OpenGL objects: each deletes its object when it goes away, so nothing leaks on
// an early return and no GL name outlives the renderer. Move-only. They need the GL context
// to be current while they live.
#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace engine::gl {

enum class GlKind { Buffer, VertexArray, Texture, Program, Framebuffer, Renderbuffer };

template <GlKind K>
class GlObject {
 public:
  GlObject() = default;
  explicit GlObject(GLuint id) : id(id) {}
  ~GlObject() { Reset(); }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  GlObject(GlObject&& other) noexcept : id(std::exchange(other.id, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      Reset();
      id = std::exchange(other.id, 0);
    }
    return *this;
  }

  static GlObject Create() {
    GLuint n = 0;
    if constexpr (K == GlKind::Buffer) glGenBuffers(1, &n);
    else if constexpr (K == GlKind::VertexArray) glGenVertexArrays(1, &n);
    else if constexpr (K == GlKind::Texture) glGenTextures(1, &n);
    else if constexpr (K == GlKind::Framebuffer) glGenFramebuffers(1, &n);
    else if constexpr (K == GlKind::Renderbuffer) glGenRenderbuffers(1, &n);
    else n = glCreateProgram();
    return GlObject(n);
  }

  GLuint Id() const { return id; }
  explicit operator bool() const { return id != 0; }

  void Reset() {
    if (!id) return;
    if constexpr (K == GlKind::Buffer) glDeleteBuffers(1, &id);
    else if constexpr (K == GlKind::VertexArray) glDeleteVertexArrays(1, &id);
    else if constexpr (K == GlKind::Texture) glDeleteTextures(1, &id);
    else if constexpr (K == GlKind::Framebuffer) glDeleteFramebuffers(1, &id);
    else if constexpr (K == GlKind::Renderbuffer) glDeleteRenderbuffers(1, &id);
    else glDeleteProgram(id);
    id = 0;
  }

 private:
  GLuint id = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;
using GlProgram = GlObject<GlKind::Program>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;

// Compiles and links a program from vertex and fragment source; an empty program and the
// compiler's message in `error` when that fails.
GlProgram BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);

// A single-channel texture (coverage) from `pixels` (row 0 at the top is uploaded as the top
// of the texture when sampled with v = 0 at the top). `mipmaps` for icons that shrink.
GlTexture MakeCoverageTexture(int width, int height, const unsigned char* pixels, bool mipmaps);

}  // namespace engine::gl
