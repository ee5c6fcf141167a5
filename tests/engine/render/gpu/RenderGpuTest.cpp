#include "engine/core/DebugDraw.h"
#include "engine/core/EventLog.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/render/DesktopSettings.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace engine;
using gpu_test::GpuTest;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

bool Reddish(const uint8_t* p) { return p[0] > 110 && p[0] > 3 * p[1] && p[0] > 3 * p[2]; }
bool Dark(const uint8_t* p) { return p[0] < 30 && p[1] < 30 && p[2] < 30; }
std::string Describe(const uint8_t* p) {
  return "rgb(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

}  // namespace

class SceneDrawing : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(w->LoadSceneNow("fixture"));
  }
  TestWorld w{FixtureContent("render")};
};

TEST_F(SceneDrawing, ALitRedBoxIsRedTheDarkStaysDarkAndRightIsRight) {
  gl::RgbImage image = Shoot(w);
  const uint8_t* box = PixelAt(image, w.World(), Vec3(-0.25f, 0.8f, -0.5f));  // its front face, left of the hand box
  EXPECT_TRUE(Reddish(box)) << Describe(box);
  const uint8_t* sky = image.At(image.width / 2, image.height / 4);  // above the box: nothing there
  EXPECT_TRUE(Dark(sky)) << Describe(sky);
  // The ball at +x stands on the right half of the picture, green.
  Vec3 ball = Camera::Drawing()->WorldToScreenPoint(Vec3(2.2f, 1, 0));
  EXPECT_GT(ball.x, image.width / 2 + 50);
  const uint8_t* green = PixelAt(image, w.World(), Vec3(2.2f, 1, -0.5f));
  EXPECT_GT(green[1], 100) << Describe(green);
  EXPECT_GT(green[1], 3 * green[0]) << Describe(green);
  // The floor plane faces up and is seen from above (the winding is right).
  const uint8_t* floor = PixelAt(image, w.World(), Vec3(0, 0, -2));
  EXPECT_GT(floor[0] + floor[1] + floor[2], 120) << Describe(floor);
}

TEST_F(SceneDrawing, ASwitchedOffMeshRendererLeavesTheBackground) {
  Vec3 spot(-2.2f, 1.0f, -0.5f);
  gl::RgbImage hidden = Shoot(w);
  EXPECT_TRUE(Dark(PixelAt(hidden, w.World(), spot))) << Describe(PixelAt(hidden, w.World(), spot));
  auto* renderer = w->Find("HiddenBox")->GetComponent<MeshRenderer>();
  renderer->SetEnabled(true);
  gl::RgbImage shown = Shoot(w);
  const uint8_t* p = PixelAt(shown, w.World(), spot);
  EXPECT_GT(p[2], 80) << Describe(p);
  EXPECT_GT(p[2], 2 * p[0]) << Describe(p);
  renderer->SetEnabled(false);
  gl::RgbImage again = Shoot(w);
  EXPECT_TRUE(Dark(PixelAt(again, w.World(), spot)));
}

TEST_F(SceneDrawing, TheOverlayCameraDrawsTheHandLayerOnTop) {
  Vec3 hand(0.35f, 1.35f, 6);  // behind the red box, on the hand layer
  gl::RgbImage with = Shoot(w);
  const uint8_t* p = PixelAt(with, w.World(), hand);
  EXPECT_GT(p[0], 150) << Describe(p);
  EXPECT_GT(p[1], 150) << Describe(p);
  EXPECT_LT(p[2], 80) << Describe(p);
  // A world camera of higher depth in the same place (a hiding place's own view) covers the
  // hand camera: only the world shows, the box in front.
  GameObject* cabinet = w->CreateObject("CabinetCamera");
  cabinet->transform.SetPosition(w->Find("Main Camera")->transform.Position());
  auto* cabinetCamera = cabinet->AddComponent<Camera>();
  cabinetCamera->fieldOfView = 50;
  cabinetCamera->depth = 10;
  gl::RgbImage covered = Shoot(w);
  EXPECT_TRUE(Reddish(PixelAt(covered, w.World(), hand))) << Describe(PixelAt(covered, w.World(), hand));
  cabinetCamera->SetEnabled(false);
  // Without the hand camera the world camera does not draw that layer: the box is in front.
  w->Find("HandCamera")->GetComponent<Camera>()->SetEnabled(false);
  gl::RgbImage without = Shoot(w);
  EXPECT_TRUE(Reddish(PixelAt(without, w.World(), hand))) << Describe(PixelAt(without, w.World(), hand));
}

TEST_F(SceneDrawing, LabelsInJapaneseCyrillicAndTurkishLeaveGlyphs) {
  gl::RgbImage image = Shoot(w);
  EventSystem::Of(w.World())->Layout();
  for (const char* name : {"LabelJapanese", "LabelCyrillic", "LabelTurkish"}) {
    const UiRect& r = w->Find(name)->GetComponent<RectTransform>()->ScreenRect();
    int bright = BrightPixels(image, r.min, r.max);
    EXPECT_GT(bright, 150) << name << " drew " << bright << " glyph pixels";
  }
  // A label in the world, facing the camera.
  Vec3 sign = Camera::Drawing()->WorldToScreenPoint(Vec3(-2.2f, 2.3f, 0));
  EXPECT_GT(BrightPixels(image, Vec2(sign) - Vec2(80, 20), Vec2(sign) + Vec2(80, 20)), 80);
  // The settings icon in the top right corner, blue.
  const UiRect& icon = w->Find("SettingsIcon")->GetComponent<RectTransform>()->ScreenRect();
  int blue = 0;
  for (int y = int(icon.min.y); y < int(icon.max.y); ++y) {
    for (int x = int(icon.min.x); x < int(icon.max.x); ++x) {
      const uint8_t* p = image.At(x, image.height - 1 - y);
      blue += p[2] > 150 && p[0] < 120;
    }
  }
  EXPECT_GT(blue, 300);
}

TEST_F(SceneDrawing, TheEnabledCameraWithTheHighestDepthDrawsTheWorld) {
  // A second camera looking away from everything: it wins while its depth is higher.
  GameObject* other = w->CreateObject("Other Camera");
  other->transform.SetPosition(Vec3(0, 1, -5));
  other->transform.SetEulerAngles(Vec3(0, 180, 0));
  auto* camera = other->AddComponent<Camera>();
  camera->depth = 5;
  camera->background = Color{0, 0, 0.6f, 1};
  gl::RgbImage away = Shoot(w);  // sets the screen size the projection below uses
  Vec3 boxOnScreen = w->Find("Main Camera")->GetComponent<Camera>()->WorldToScreenPoint(Vec3(-0.25f, 0.8f, -0.5f));
  auto at = [&](const gl::RgbImage& image) {
    return image.At(std::clamp(int(boxOnScreen.x), 0, image.width - 1),
                    std::clamp(image.height - 1 - int(boxOnScreen.y), 0, image.height - 1));
  };
  EXPECT_FALSE(Reddish(at(away))) << Describe(at(away));
  camera->depth = -5;
  gl::RgbImage back = Shoot(w);
  EXPECT_TRUE(Reddish(at(back))) << Describe(at(back));
  camera->depth = 5;
  camera->SetEnabled(false);
  gl::RgbImage disabled = Shoot(w);
  EXPECT_TRUE(Reddish(at(disabled))) << Describe(at(disabled));
}

TEST_F(SceneDrawing, DebugLinesShowOnlyWhenSwitchedOn) {
  Vec3 from(-1.8f, 2.6f, -1.0f), to(1.8f, 2.6f, -1.0f);
  Vec3 middle = (from + to) * 0.5f;
  auto magenta = [](const uint8_t* p) { return p[0] > 200 && p[2] > 200 && p[1] < 80; };
  auto lineNear = [&](const gl::RgbImage& image) {
    Vec3 s = Camera::Drawing()->WorldToScreenPoint(middle);
    for (int dy = -2; dy <= 2; ++dy) {
      if (magenta(image.At(int(s.x), image.height - 1 - int(s.y) + dy))) return true;
    }
    return false;
  };
  DebugDraw::SetEnabled(false);
  DebugDraw::AddLine(from, to, Color{1, 0, 1, 1}, 10);
  EXPECT_FALSE(lineNear(Shoot(w)));
  DebugDraw::SetEnabled(true);
  DebugDraw::AddLine(from, to, Color{1, 0, 1, 1}, 10);
  gl::RgbImage shown = Shoot(w);
  DebugDraw::SetEnabled(false);
  DebugDraw::Clear();
  EXPECT_TRUE(lineNear(shown));
}

TEST_F(SceneDrawing, OpaqueObjectsAreDrawnWithFewCalls) {
  Shoot(w);
  const gl::RenderStats& s = Renderer().Stats();
  EXPECT_EQ(s.objects, 4);  // red box, ball, floor in the world pass; the hand box in the overlay
  EXPECT_LE(s.drawCalls, 12);
  EXPECT_EQ(s.lights, 1);
  EXPECT_GE(s.uiItems, 4);
}

// At half the render scale the world is drawn with a quarter of the pixels and scaled up: the
// same picture, softer at the edges; the interface is drawn over it at full size, as sharp.
TEST_F(SceneDrawing, ASmallerRenderScaleKeepsThePictureAndTheInterfaceSharp) {
  gl::RgbImage full = Shoot(w);
  Renderer().SetRenderScale(0.5f);
  gl::RgbImage half = Shoot(w);
  Renderer().SetRenderScale(1.0f);
  ASSERT_EQ(half.width, full.width);
  ASSERT_EQ(half.height, full.height);
  const uint8_t* box = PixelAt(half, w.World(), Vec3(-0.25f, 0.8f, -0.5f));
  EXPECT_TRUE(Reddish(box)) << Describe(box);
  const uint8_t* green = PixelAt(half, w.World(), Vec3(2.2f, 1, -0.5f));
  EXPECT_GT(green[1], 3 * green[0]) << Describe(green);
  int differing = 0;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      const uint8_t *a = full.At(x, y), *b = half.At(x, y);
      differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    }
  }
  EXPECT_GT(differing, 50) << "the world was drawn at full size";
  EXPECT_LT(differing, full.width * full.height / 10);
  // The text in the top left corner, over the dark: the same bright pixels.
  Vec2 min(0, float(full.height - 70)), max(280, float(full.height));
  int sharp = BrightPixels(full, min, max), scaled = BrightPixels(half, min, max);
  EXPECT_GT(sharp, 100);
  EXPECT_NEAR(scaled, sharp, sharp / 50 + 2);
}

TEST_F(GpuTest, ALightColourChangedAtRunTimeShowsInTheNextFrame) {
  TestWorld w(FixtureContent("render"));
  ASSERT_TRUE(w->LoadSceneNow("lightchange"));
  Vec3 face(0, 1, -0.75f);
  gl::RgbImage first = Shoot(w);
  const uint8_t* before = PixelAt(first, w.World(), face);
  EXPECT_TRUE(Reddish(before)) << Describe(before);
  w->Find("Lamp")->GetComponent<Light>()->color = Color{0, 0, 1, 1};
  gl::RgbImage after = Shoot(w);
  const uint8_t* p = PixelAt(after, w.World(), face);
  EXPECT_GT(p[2], 110) << Describe(p);
  EXPECT_GT(p[2], 3 * p[0]) << Describe(p);
}

TEST_F(GpuTest, SpotAndDirectionalLights) {
  TestWorld w(FixtureContent("render"));
  ASSERT_TRUE(w->LoadSceneNow("kinds"));
  gl::RgbImage image = Shoot(w);
  const uint8_t* lit = PixelAt(image, w.World(), Vec3(0, 0, 0));  // under the spot
  EXPECT_GT(lit[0], 120) << Describe(lit);
  const uint8_t* aside = PixelAt(image, w.World(), Vec3(3.5f, 0, 0));  // outside its cone: the green sun
  EXPECT_LT(aside[0], 30) << Describe(aside);
  EXPECT_GT(aside[1], 40) << Describe(aside);
  EXPECT_GT(aside[1], 2 * aside[0] + 10) << Describe(aside);
  // Turned away, the sun leaves the floor to the spot alone.
  w->Find("Sun")->transform.SetEulerAngles(Vec3(-60, 30, 0));
  gl::RgbImage away = Shoot(w);
  const uint8_t* dark = PixelAt(away, w.World(), Vec3(3.5f, 0, 0));
  EXPECT_LT(dark[1], 15) << Describe(dark);
}

TEST_F(GpuTest, EachObjectTakesItsStrongestLights) {
  // Four lamps of different colours around one box: it is lit by the three strongest, and a
  // fourth, weak one further off is left out without dimming the others.
  TestWorld w(FixtureContent("render"));
  ASSERT_TRUE(w->LoadSceneNow("lightchange"));
  auto lamp = [&](const char* name, Vec3 at, Color c, float intensity) {
    GameObject* o = w->CreateObject(name);
    o->transform.SetPosition(at);
    auto* l = o->AddComponent<Light>();
    l->color = c;
    l->intensity = intensity;
    l->range = 10;
  };
  w->Find("Lamp")->GetComponent<Light>()->color = Color{1, 0, 0, 1};
  lamp("Green", Vec3(0.3f, 1, -2), Color{0, 1, 0, 1}, 2);
  lamp("Blue", Vec3(-0.3f, 1, -2), Color{0, 0, 1, 1}, 2);
  lamp("Faint", Vec3(0, 1, -9), Color{1, 1, 1, 1}, 0.2f);
  gl::RgbImage image = Shoot(w);
  const uint8_t* p = PixelAt(image, w.World(), Vec3(0, 1, -0.75f));
  EXPECT_GT(p[0], 100) << Describe(p);
  EXPECT_GT(p[1], 100) << Describe(p);
  EXPECT_GT(p[2], 100) << Describe(p);
}

TEST_F(GpuTest, TheScreenshotScriptCommandWritesAPng) {
  TestWorld w(FixtureContent("render"));
  ASSERT_TRUE(w->LoadSceneNow("fixture"));
  std::string file = (temp.Path() / "scripted.png").string();
  ScriptRunner runner;
  ASSERT_TRUE(runner.Load("frames 2\nscreenshot \"" + file + "\"\nframes 1\n", "shot.script")) << runner.FailureMessage();
  Screenshot::SetAvailable(true);
  int width = 0, height = 0;
  gpu_test::SharedDisplay().window->DrawableSize(width, height);
  w->screen = {width, height};
  int guard = 0;
  while (runner.Advance(w.World(), 1.0f / 60.0f) && guard++ < 100) {
    w->Step(1.0f / 60.0f);
    Renderer().Draw(w.World(), width, height);
    gl::ServeScreenshotRequest(Renderer(), width, height);
  }
  Screenshot::SetAvailable(false);
  EXPECT_EQ(runner.ExitCode(), 0) << runner.FailureMessage();
  gl::RgbImage image;
  std::string error;
  ASSERT_TRUE(gl::ReadPng(file, image, error)) << error;
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(EventLog::Count("screenshot"), 1);
}

TEST_F(GpuTest, TheDesktopGameWritesAScreenshotAfterNFrames) {
  std::filesystem::path exe = gpu_test::DesktopExecutable();
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "build the panselhill target first (" << exe << ")";
  std::string file = (temp.Path() / "desktop.png").string();
  // Without a display the game only draws off screen when told to.
  const char* display = std::getenv("DISPLAY");
  std::string offscreen = display && *display ? "" : "SDL_VIDEODRIVER=offscreen ";
  std::string command = offscreen + "ASAN_OPTIONS=detect_leaks=0 '" + exe.string() + "' --content '" +
                        FixtureContent("render").string() + "' --scene fixture --data-dir '" +
                        (temp.Path() / "data").string() + "' --size 400x300 --frames 3 --screenshot '" + file +
                        "' > '" + (temp.Path() / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  gl::RgbImage image;
  std::string error;
  ASSERT_TRUE(gl::ReadPng(file, image, error)) << error;
  EXPECT_EQ(image.width, 400);
  EXPECT_EQ(image.height, 300);
  EXPECT_TRUE(Reddish(image.At(180, 150))) << Describe(image.At(180, 150));
  // The window's size is remembered in the desktop settings, apart from the game's preferences.
  EXPECT_TRUE(std::filesystem::exists(temp.Path() / "data" / "desktop.json"));

  // Asked for full screen: the picture has the size the window really got, and the settings
  // remember full screen only when it took effect (never without a window manager).
  std::string full = (temp.Path() / "full.png").string();
  std::string again = offscreen + "ASAN_OPTIONS=detect_leaks=0 '" + exe.string() + "' --content '" +
                      FixtureContent("render").string() + "' --scene fixture --data-dir '" +
                      (temp.Path() / "data").string() + "' --size 400x300 --fullscreen --frames 3 --screenshot '" +
                      full + "' > '" + (temp.Path() / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(again.c_str()), 0) << again;
  ASSERT_TRUE(gl::ReadPng(full, image, error)) << error;
  SDL_Rect screen{0, 0, 0, 0};
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetDisplayBounds(0, &screen);
  bool coveredTheDisplay = image.width == screen.w && image.height == screen.h;
  if (!coveredTheDisplay) {
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 300);
  }
  engine::DesktopSettings saved = engine::DesktopSettings::Load(temp.Path() / "data");
  EXPECT_EQ(saved.fullscreen, coveredTheDisplay);
}

// A second desktop copy on a data folder in use says so and opens no window.
TEST_F(GpuTest, ASecondDesktopCopySaysTheGameIsAlreadyRunning) {
  std::filesystem::path exe = gpu_test::DesktopExecutable();
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "build the panselhill target first (" << exe << ")";
  std::filesystem::path data = temp.Path() / "data";
  std::filesystem::create_directories(data);
  DataFolderLock running;  // this test plays the copy that runs
  std::string message;
  ASSERT_EQ(running.Acquire(data, message), DataFolderLock::Result::Taken) << message;
  std::string out = (temp.Path() / "second.txt").string();
  std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + exe.string() + "' --content '" +
                        FixtureContent("render").string() + "' --scene fixture --data-dir '" + data.string() +
                        "' --frames 1 > '" + out + "' 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("the game is already running"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(data / "desktop.json")) << "it stopped before touching the folder";
}
