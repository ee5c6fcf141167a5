#pragma once
// Draws the interface over the world: the canvases' images (plain, rounded, circles, icons)
// and texts in order, then the frame's immediate labels. All in one vertex stream, one draw
// call per texture change.
#include "engine/render/gl/GlObjects.h"
#include "engine/ui/UiLayout.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
struct GuiLabel;
class Text;
}  // namespace engine

namespace engine::gl {

class TextCache;

class UiPass {
 public:
  bool Init(TextCache* text, std::string& error);
  // Returns the number of items drawn.
  int Draw(const UiLayout& layout, int width, int height, int& drawCalls);

 private:
  struct Vertex {
    float x, y;            // screen pixels
    float localX, localY;  // from the shape's centre
    float r, g, b, a;
    float halfW, halfH, radius, mode;
    float u, v;
  };
  void Quad(const UiRect& rect, const Color& color, float radius, float mode, GLuint texture, float u0 = 0,
            float v0 = 0, float u1 = 1, float v1 = 1);
  void AddText(const std::string& text, const UiRect& rect, float pixelSize, bool bold, bool wrap, int alignment,
               float lineSpacing, const Color& color);
  void Flush(int& drawCalls);
  GLuint IconTexture(const std::string& name);

  TextCache* text = nullptr;
  GlProgram program;
  GlVertexArray vao;
  GlBuffer buffer;
  GLint uScreen = -1, uTexture = -1;
  GlTexture white;
  std::map<std::string, GlTexture, std::less<>> icons;
  std::vector<Vertex> vertices;
  struct Batch {
    GLuint texture;
    size_t first, count;
  };
  std::vector<Batch> batches;
  int screenWidth = 1, screenHeight = 1;
};

}  // namespace engine::gl
