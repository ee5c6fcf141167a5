/*
 * Draws one world and its interface with OpenGL, into the window or first into an off-screen
 * picture that is then shown scaled. Init must come first, as it sets up the text cache and both
 * passes. DrawInto refreshes the scene's lighting, draws the world camera, then the overlay
 * cameras, enlarges a smaller picture and puts the interface on top at full size. Impl keeps
 * fonts, texts, passes, lighting and pictures between frames. Screenshots come from the window's
 * back buffer, so ServeScreenshotRequest belongs after Draw and before the buffers are swapped.
 */
#include "engine/render/gl/Renderer.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/UiPass.h"
#include "engine/render/gl/WorldPass.h"
#include "engine/render/sdl/Fonts.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

// A picture drawn off screen (colour, depth and stencil), kept between frames and made again
// only when its size changes.
struct OffscreenPicture {
  GlFramebuffer framebuffer;
  GlRenderbuffer color, depth;
  int width = 0, height = 0;

  // Sizes the picture and leaves its framebuffer bound; false when the driver cannot make it
  // (the next call tries again).
  bool Size(int w, int h) {
    // Called every frame a picture is needed, so an unchanged size only binds again and allocates
    // nothing.
    if (framebuffer && w == width && h == height) {
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
      return true;
    }
    framebuffer = GlFramebuffer::Create();
    color = GlRenderbuffer::Create();
    depth = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, color.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Id());
    width = w;
    height = h;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    // An empty framebuffer fails the reuse test above, which is what makes the next call try again
    // even at the same size.
    framebuffer.Reset();
    return false;
  }
};

struct Renderer::Impl {
  // The order of these members matters: they are destroyed from the last to the first, so the
  // passes go before the text cache they were given, and the cache before its fonts.
  Fonts fonts;
  bool haveFonts = false;
  TextCache text{nullptr};
  WorldPass world;
  UiPass ui;
  UiLayout ownLayout;  // when the world has no event system
  RenderStats stats;
  // The lighting of the scene last seen.
  std::string sceneName = "\x01";
  // Only compared as an address, never read through, so it does no harm when that scene is gone.
  const void* sceneSettings = nullptr;
  SceneLighting lighting;
  std::vector<Camera*> overlays;
  // The world's picture at a render scale below 1, scaled up to the window afterwards.
  float renderScale = 1.0f;
  OffscreenPicture smallPicture;

  // Binds the framebuffer the world is drawn into at `width` × `height`; false when it cannot
  // be made (the world is then drawn at full size).
  bool BindSmallPicture(int width, int height) {
    if (!smallPicture.Size(width, height)) {
      Log::Once(LogLevel::Warning, "render-scale", "renderer: no framebuffer for a smaller picture; drawing at full size");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    return true;
  }
  // The picture drawn first and then shown scaled (Draw with a placement).
  OffscreenPicture picture;

  void SizePicture(int width, int height) {
    if (!picture.Size(width, height)) {
      Log::Once(LogLevel::Error, "renderer:picture", "cannot draw into a picture of its own; the window shows nothing");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  void DrawInto(GLuint framebuffer, World& w, int width, int height);

  void RefreshLighting(const World& w) {
    const SceneInfo& scene = w.ActiveScene();
    // Runs every frame, so the JSON is read only when the scene's name or the address of its
    // settings changes. Settings edited in place under the same name are not noticed.
    if (scene.name == sceneName && &scene.settings == sceneSettings) return;
    sceneName = scene.name;
    sceneSettings = &scene.settings;
    std::vector<std::string> problems;
    lighting = SceneLighting::FromSettings(scene.settings, problems);
    for (const std::string& p : problems) {
      Log::Once(LogLevel::Warning, "lighting:" + scene.name + ":" + p, "scenes/" + scene.name + ".json: " + p);
    }
  }
};

Renderer::Renderer() : impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as unique_ptr needs to delete it. The GL context
// must still be current, because the members delete their GL objects.
Renderer::~Renderer() = default;

const RenderStats& Renderer::Stats() const { return impl->stats; }

bool Renderer::Init(std::string& error) {
  std::string fontError;
  impl->haveFonts = impl->fonts.Init(fontError);
  // Missing fonts do not fail Init: the cache gets a null pointer and the game runs without texts.
  // Only a failing pass makes Init return false.
  if (!impl->haveFonts) Log::Error("fonts: " + fontError + "; texts will not show");
  // The passes receive this cache's address just below, so it is assigned in place first; Impl
  // lives on the heap and the address holds when the Renderer's owner moves things about.
  impl->text = TextCache(impl->haveFonts ? &impl->fonts : nullptr);
  if (!impl->world.Init(&impl->text, error)) return false;
  if (!impl->ui.Init(&impl->text, error)) return false;
  return true;
}

namespace {

// Camera::AllEnabled() is not tied to one world, so cameras of other worlds are sifted out here.
bool SameWorld(const Camera* c, const World& w) { return &c->GetWorld() == &w && c->IsActiveAndEnabled(); }

// The enabled world camera of `w` with the highest depth (ties: the one enabled first).
Camera* DrawingCamera(const World& w) {
  Camera* best = nullptr;
  for (Camera* c : Camera::AllEnabled()) {
    if (c->overlay || !SameWorld(c, w)) continue;
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

void Clear(const Color& c, bool colour) {
  // glClear obeys the depth mask: if a pass left depth writes off, the old depths would stay and
  // hide new surfaces.
  glDepthMask(GL_TRUE);
  glClearColor(c.r, c.g, c.b, 1.0f);
  glClear((colour ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

Renderer::Placement Renderer::Fit(int width, int height, int drawableWidth, int drawableHeight) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The smaller ratio makes the whole picture fit. For 1280 × 720 in 1600 × 1200 the ratios are
  // 1.25 and 1.67, so it becomes 1600 × 900 at x 0, y 150, with bars of 150 pixels above and
  // below.
  double scale = std::min(double(drawableWidth) / width, double(drawableHeight) / height);
  Placement p;
  p.width = std::max(1, int(std::lround(width * scale)));
  p.height = std::max(1, int(std::lround(height * scale)));
  p.x = (drawableWidth - p.width) / 2;
  p.y = (drawableHeight - p.height) / 2;
  return p;
}

void Renderer::Draw(World& w, int width, int height) { impl->DrawInto(0, w, width, height); }

void Renderer::Draw(World& w, int width, int height, const Placement& shownAt) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A picture that fills its place one to one goes straight to the window, which saves the extra
  // picture and the copy.
  if (shownAt.x == 0 && shownAt.y == 0 && shownAt.width == width && shownAt.height == height) {
    impl->DrawInto(0, w, width, height);
    return;
  }
  Impl& m = *impl;
  m.SizePicture(width, height);
  m.DrawInto(m.picture.framebuffer.Id(), w, width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.picture.framebuffer.Id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor rectangle also cuts clears and blits, so one left on by a pass would spoil the
  // bars and the picture.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBlitFramebuffer(0, 0, width, height, shownAt.x, shownAt.y, shownAt.x + shownAt.width, shownAt.y + shownAt.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::DrawInto(GLuint framebuffer, World& w, int width, int height) {
  Impl& m = *this;
  m.stats = RenderStats{};
  m.RefreshLighting(w);
  width = std::max(width, 1);
  height = std::max(height, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // Taken from the full size, since rounding bends the smaller one: 1366 × 768 at 0.7 is drawn as
  // 956 × 538, a ratio of 1.777 where the window has 1.779.
  const float aspect = float(width) / float(height);
  int drawnWidth = width, drawnHeight = height;
  if (m.renderScale < 1.0f) {
    RenderScale::Fixed(m.renderScale).DrawnSize(width, height, drawnWidth, drawnHeight);
    if (!m.BindSmallPicture(drawnWidth, drawnHeight)) drawnWidth = width, drawnHeight = height;
  }
  const bool scaled = drawnWidth != width || drawnHeight != height;
  glViewport(0, 0, drawnWidth, drawnHeight);
  const Vec2 viewport{float(drawnWidth), float(drawnHeight)};
  const float time = float(w.time.preciseTime());

  WorldPassStats worldStats;
  Camera* camera = DrawingCamera(w);
  // The scene's background wins, then the camera's; with no world camera the fog colour fills the
  // picture, so the last frame does not show through.
  Color background = m.lighting.background.value_or(camera ? camera->background : m.lighting.fogColor);
  Clear(background, true);
  if (camera) m.world.Draw(w, *camera, camera->CullingMask(), m.lighting, aspect, viewport, time, worldStats);
  m.overlays.clear();
  for (Camera* c : Camera::AllEnabled()) {
    // Without a world camera every enabled overlay of this world is drawn; with one, only those
    // that say they draw over it.
    if (c->overlay && SameWorld(c, w) && (!camera || c->DrawsOver(*camera))) m.overlays.push_back(c);
  }
  // Lowest depth first, so the highest ends up on top. The stable sort keeps equal depths in the
  // order of AllEnabled(), which stops them from swapping between frames.
  std::stable_sort(m.overlays.begin(), m.overlays.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* overlay : m.overlays) {
    // Clears depth but keeps the colours: the overlay's objects then cover the picture so far,
    // however near the world's surfaces were.
    Clear(background, false);
    m.world.Draw(w, *overlay, overlay->CullingMask(), m.lighting, aspect, viewport, time, worldStats);
  }
  DebugDraw::Expire(time);
  if (scaled) {
    // Up to the window's size, smoothed; the interface goes over it at full size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.smallPicture.framebuffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, drawnWidth, drawnHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Reading and drawing were bound apart for the copy; this joins them again, and the viewport
    // goes from the drawn size back to the full size for the interface.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
  }

  const UiLayout* layout = nullptr;
  if (EventSystem* events = EventSystem::Of(w)) {
    layout = &events->Layout();
  } else {
    // No event system keeps a layout for this world, so the renderer's own must be brought up to
    // date before each use.
    m.ownLayout.Update(w);
    layout = &m.ownLayout;
  }
  int uiCalls = 0;
  m.stats.uiItems = m.ui.Draw(*layout, width, height, uiCalls);
  // Comes after the world and interface passes, which share this cache, so the frame ends for it
  // only when both have drawn their texts.
  m.text.EndFrame();

  m.stats.drawCalls = worldStats.drawCalls + uiCalls;
  m.stats.objects = worldStats.objects;
  m.stats.culled = worldStats.culled;
  m.stats.occluded = worldStats.occluded;
  m.stats.triangles = worldStats.triangles;
  m.stats.lights = worldStats.lights;
  m.stats.textTextures = m.text.Size();
  m.stats.sharedMeshes = m.world.SharedMeshCount();
}

// Blocks until the GPU has carried out everything issued so far; a time taken without it may cover
// little more than issuing the commands.
void Renderer::Finish() { glFinish(); }

void Renderer::SetOcclusionCulling(bool on) { impl->world.occlusionCulling = on; }

void Renderer::SetBaseInstanceDraws(bool on) { impl->world.baseInstanceDraws = on; }

// Going through Fixed keeps the stored value within 0.5 to 1: 0.2 becomes 0.5, and 3 or
// not-a-number becomes 1.
void Renderer::SetRenderScale(float scale) { impl->renderScale = RenderScale::Fixed(scale).Scale(); }

float Renderer::GetRenderScale() const { return impl->renderScale; }

RgbImage Renderer::ReadPixels(int width, int height) const {
  RgbImage image;
  image.width = std::max(width, 1);
  image.height = std::max(height, 1);
  std::vector<uint8_t> bottomUp(size_t(image.width) * size_t(image.height) * 3);
  // Without this GL pads each row to 4 bytes: 5 pixels would take 16 bytes, not 15, and overrun
  // the tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Needs the window's framebuffer bound, as Draw leaves it, and must run before the swap, after
  // which the back buffer's contents are undefined.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgb.resize(bottomUp.size());
  const size_t row = size_t(image.width) * 3;
  // GL gives the bottom row first while RgbImage has the top row first: with a height of 3, row 0
  // is copied from row 2.
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(bottomUp.data() + size_t(image.height - 1 - y) * row, row, image.rgb.data() + size_t(y) * row);
  }
  return image;
}

void ServeScreenshotRequest(const Renderer& renderer, int width, int height) {
  const std::string& file = Screenshot::RequestedFile();
  if (file.empty()) return;
  std::string target = file;  // Done() clears the request
  // WritePng's empty string for success is what Done takes as success, so its result passes
  // straight through.
  Screenshot::Done(WritePng(target, renderer.ReadPixels(width, height)));
}

}  // namespace engine::gl
