/*
 * Draws the interface over the finished picture, turning layout items and Gui labels into textured
 * or shaped quads. Draw walks the items in order; Quad appends six vertices for each and groups
 * neighbours into batches, and Flush uploads everything once and issues one draw call per batch.
 * Order is what decides overlap, since depth testing is off. Init must succeed before the first
 * Draw, and the text cache passed to it is kept by pointer, so it must outlive its use here.
 */
#include "engine/render/gl/UiPass.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/TextCache.h"
#include "engine/ui/Gui.h"
#include "engine/ui/IconArt.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl {

namespace {
constexpr int kIconResolution = 256;
// The fragment program tells these apart by thresholds at 0.5, 1.5 and 2.5, so both places must
// change together.
constexpr float kModePlain = 0, kModeRounded = 1, kModeOutline = 2, kModeTexture = 3;
}  // namespace

bool UiPass::Init(TextCache* textCache, std::string& error) {
  text = textCache;
  program = BuildProgram("ui", shaders::kUiVertex, shaders::kUiFragment, error);
  if (!program) return false;
  uScreen = glGetUniformLocation(program.Id(), "uScreen");
  uTexture = glGetUniformLocation(program.Id(), "uTexture");
  vao = GlVertexArray::Create();
  buffer = GlBuffer::Create();
  // The vertex array records the attribute setup below along with the buffer it reads from, so
  // Draw only has to bind the vertex array.
  glBindVertexArray(vao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer.Id());
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, localX)));
  glEnableVertexAttribArray(2);
  // Four floats are read starting at r, so r, g, b and a must stay adjacent in Vertex; the same
  // goes for the half size, radius and mode starting at halfW.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, halfW)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glBindVertexArray(0);
  const unsigned char one = 255;
  // Bound for batches that have no texture of their own; their modes never sample it.
  white = MakeCoverageTexture(1, 1, &one, false);
  return true;
}

// Unknown names are stored as well, with an empty texture, so they are not rasterised again on
// each frame. Callers skip drawing when the id is 0.
GLuint UiPass::IconTexture(const std::string& name) {
  if (auto it = icons.find(name); it != icons.end()) return it->second.Id();
  std::vector<uint8_t> coverage;
  GlTexture t;
  if (RasterizeIcon(name, kIconResolution, coverage) || RasterizeFrame(name, kIconResolution, coverage)) {
    t = MakeCoverageTexture(kIconResolution, kIconResolution, coverage.data(), true);
  } else {
    Log::Once(LogLevel::Warning, "icon:" + name, "no icon named \"" + name + "\"");
  }
  // Read before the move, which hands the texture over to the map.
  GLuint id = t.Id();
  icons.emplace(name, std::move(t));
  return id;
}

// Skips quads that are invisible or wholly off screen, so they cost no vertices.
void UiPass::Quad(const UiRect& rect, const Color& c, float radius, float mode, GLuint texture, float u0, float v0,
                  float u1, float v1) {
  if (c.a <= 0.001f) return;
  if (rect.max.x < 0 || rect.max.y < 0 || rect.min.x > float(screenWidth) || rect.min.y > float(screenHeight)) return;
  GLuint tex = mode == kModeTexture ? texture : 0;
  // A new batch starts only when two different textures meet. Untextured quads fit into any batch:
  // a panel, icon A and another panel share one, and icon B then opens the next.
  if (batches.empty() || (tex && batches.back().texture && batches.back().texture != tex)) {
    batches.push_back({tex, vertices.size(), 0});
  } else if (tex && !batches.back().texture) {
    batches.back().texture = tex;
  }
  Vec2 half = rect.Size() * 0.5f, centre = rect.Center();
  auto vertex = [&](float x, float y, float u, float v) {
    vertices.push_back({x, y, x - centre.x, y - centre.y, c.r, c.g, c.b, c.a, half.x, half.y, radius, mode, u, v});
  };
  // Two triangles; texture row 0 is the top of the picture.
  vertex(rect.min.x, rect.min.y, u0, v1);
  vertex(rect.max.x, rect.min.y, u1, v1);
  vertex(rect.max.x, rect.max.y, u1, v0);
  vertex(rect.min.x, rect.min.y, u0, v1);
  vertex(rect.max.x, rect.max.y, u1, v0);
  vertex(rect.min.x, rect.max.y, u0, v0);
  batches.back().count += 6;
}

// The text is placed by its rendered size and is not clipped to the rectangle.
void UiPass::AddText(const std::string& s, const UiRect& rect, float pixelSize, bool bold, bool wrap, int alignment,
                     float lineSpacing, const Color& color) {
  if (!text || s.empty() || color.a <= 0.001f) return;
  TextStyle style;
  style.pixelSize = std::max(1, int(std::lround(pixelSize)));
  style.bold = bold;
  style.align = HorizontalPart(TextAnchor(alignment));
  // A width of 0 stands for no wrapping, so a wrapped text gets at least 1.
  style.wrapWidth = wrap ? std::max(1, int(std::floor(rect.Size().x))) : 0;
  style.lineSpacing = lineSpacing;
  const TextTexture* t = text->Get(s, style);
  if (!t) return;
  float w = float(t->width), h = float(t->height);
  int hp = HorizontalPart(TextAnchor(alignment)), vp = VerticalPart(TextAnchor(alignment));
  // Centred text 51 wide in a rectangle from 100 to 300 starts at 200 - 25.5 = 174.5, rounded to
  // 175 below.
  float x = hp == 0 ? rect.min.x : hp == 1 ? rect.Center().x - w * 0.5f : rect.max.x - w;
  float top = vp == 0 ? rect.max.y : vp == 1 ? rect.Center().y + h * 0.5f : rect.min.y + h;
  // Whole pixels keep the glyphs sharp.
  x = std::round(x);
  top = std::round(top);
  Quad({Vec2(x, top - h), Vec2(x + w, top)}, color, 0, kModeTexture, t->texture);
}

void UiPass::Flush(int& drawCalls) {
  if (vertices.empty()) return;
  // The vertex array does not remember this binding, so it is needed for the upload.
  glBindBuffer(GL_ARRAY_BUFFER, buffer.Id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches) {
    if (!b.count) continue;
    glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : white.Id());
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++drawCalls;
  }
}

int UiPass::Draw(const UiLayout& layout, int width, int height, int& drawCalls) {
  screenWidth = width;
  screenHeight = height;
  vertices.clear();
  batches.clear();
  int items = 0;
  for (const UiDrawItem& item : layout.DrawList()) {
    if (const Image* image = item.image) {
      const std::string& sprite = image->sprite.name;
      Vec2 size = item.rect.Size();
      if (sprite.empty()) {
        Quad(item.rect, item.color, 0, kModePlain, 0);
      } else if (sprite == "rounded") {
        // The radius is capped at half the shorter side: a 200 × 40 panel asking for 26 gets 20.
        float r = std::min({image->cornerRadius * item.pixelsPerUnit, size.x * 0.5f, size.y * 0.5f});
        Quad(item.rect, item.color, std::max(r, 0.0f), kModeRounded, 0);
      } else if (sprite == "circle") {
        Quad(item.rect, item.color, std::min(size.x, size.y) * 0.5f, kModeRounded, 0);
      } else if (IsFrameName(sprite)) {
        if (GLuint tex = IconTexture(sprite)) Quad(item.rect, item.color, 0, kModeTexture, tex);
      } else if (GLuint tex = IconTexture(sprite)) {
        // Icons keep their square shape, centred in the rectangle.
        float side = std::min(size.x, size.y);
        Vec2 c = item.rect.Center();
        Quad({c - Vec2(side * 0.5f), c + Vec2(side * 0.5f)}, item.color, 0, kModeTexture, tex);
      }
      ++items;
    } else if (const Text* label = item.text) {
      AddText(label->text, item.rect, label->fontSize * item.pixelsPerUnit, label->bold, label->wrap,
              int(label->alignment), label->lineSpacing, item.color);
      ++items;
    } else {
      // The keyboard selection's frame: a rounded rim, its width in the first texture coordinate.
      Vec2 size = item.rect.Size();
      float rim = std::max(2.0f, 5.0f * item.pixelsPerUnit);
      float r = std::min({26.0f * item.pixelsPerUnit, size.x * 0.5f, size.y * 0.5f});
      // The rim goes in as both u0 and u1, so it stays constant across the quad.
      Quad(item.rect, item.color, r, kModeOutline, 0, rim, 0, rim, 0);
      ++items;
    }
  }
  // Added after the layout's items, so these labels appear on top of them.
  for (const GuiLabel& label : Gui::Labels()) {
    AddText(label.text, label.rect, label.fontSize, false, false, int(label.alignment), 1.0f, label.color);
    ++items;
  }
  // Items are counted even when nothing of them is visible; without vertices no GL state is
  // touched.
  if (vertices.empty()) return items;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so an opaque target stays opaque: drawing 0.5 over 1 gives 0.5 + 0.5
  // = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program.Id());
  glUniform2f(uScreen, float(width), float(height));
  glUniform1i(uTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao.Id());
  Flush(drawCalls);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return items;
}

}  // namespace engine::gl
