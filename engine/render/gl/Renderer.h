#pragma once
// Draws a world into the current OpenGL framebuffer: the enabled world camera with the
// highest depth (its culling layers), then each overlay camera of higher depth by depth over
// it (depth cleared, only its layers: the hand camera), then the interface. Needs the GL context of
// the window current for its whole life. Behaviours never see GL: everything here is
// owned by the renderer and freed with it.
#include "engine/render/gl/PngFile.h"

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace engine::gl {

struct RenderStats {
  int drawCalls = 0;
  int objects = 0;
  int culled = 0;
  int occluded = 0;
  int triangles = 0;
  int lights = 0;
  int uiItems = 0;
  size_t textTextures = 0;
  int sharedMeshes = 0;  // meshes built by code (terrain pieces) kept on the GPU now
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the programs, builds the meshes, finds the fonts. False with the reason when
  // drawing is impossible; missing fonts only cost the texts (logged).
  bool Init(std::string& error);
  // One frame for a drawable of width × height pixels.
  void Draw(World& world, int width, int height);
  // Where in the drawable a picture is shown, in pixels from its bottom left.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // One frame of a width × height picture (the game's screen) shown scaled at `shownAt` in the
  // drawable, black around it: a replay keeps the screen it was recorded at and shows it so in
  // a window of another size.
  void Draw(World& world, int width, int height, const Placement& shownAt);
  // As large as a width × height picture fits in a drawable of drawableWidth × drawableHeight,
  // centred.
  static Placement Fit(int width, int height, int drawableWidth, int drawableHeight);
  // Waits until the frame drawn so far is finished (glFinish): what it cost, apart from any
  // wait for the display that swapping the buffers adds.
  void Finish();
  // The frame just drawn (before the buffers are swapped), row 0 at the top.
  RgbImage ReadPixels(int width, int height) const;
  const RenderStats& Stats() const;
  // Leaving out objects hidden behind walls (on by default); off draws everything in view,
  // which must give the same picture.
  void SetOcclusionCulling(bool on);
  // Draw calls that start at any object of the frame's stream where the driver has them (on by
  // default); off draws as drivers without them do, which must give the same picture.
  void SetBaseInstanceDraws(bool on);
  // The share of the window's pixels along each side that the world is drawn at (clamped to
  // [0.5, 1]; 1 by default): below 1 it is drawn smaller and scaled up, and the interface is
  // drawn over it at full size (engine/render/RenderScale.h).
  void SetRenderScale(float scale);
  float GetRenderScale() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Writes the PNG a script asked for (engine/render/Screenshot.h) from the frame just drawn,
// if one is pending; call after Draw and before swapping.
void ServeScreenshotRequest(const Renderer& renderer, int width, int height);

}  // namespace engine::gl
