// Frames per second of the desktop renderer for a house-sized scene: two floors of five rooms
// each (floors, ceilings, walls with patterns), furniture (about 300 mesh renderers in all),
// 8 lights and the in-game interface (a dozen images and texts), at 1280×720. The target is
// at least 120 frames per second on Mesa's software renderer (llvmpipe), e.g. under Xvfb:
//   Xvfb :77 -screen 0 1920x1080x24 & DISPLAY=:77 build/release/bench/bench_RenderBench
// A frame here is what the desktop loop does: a world step, drawing, and the buffer swap.
// "peak_rss_MB" is the process's peak resident memory (getrusage).
#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/sdl/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

MeshRenderer* Piece(World& world, const std::string& name, const char* mesh, Vec3 position, Vec3 scale, Color color,
                    const char* pattern = "") {
  GameObject* obj = world.CreateObject(name);
  obj->transform.SetPosition(position);
  obj->transform.SetLocalScale(scale);
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = color;
  r->pattern = pattern;
  obj->SetStatic(true);
  return r;
}

// One room of 4 × 2.8 × 4 m with its furniture; about 30 renderers.
void Room(World& world, int floor, int index) {
  const float size = 4.0f, height = 2.8f;
  Vec3 o(float(index) * size, float(floor) * height, 0);
  std::string n = "room" + std::to_string(floor) + "_" + std::to_string(index);
  Color wall = index % 2 ? Color{0.55f, 0.5f, 0.42f, 1} : Color{0.42f, 0.47f, 0.5f, 1};
  Piece(world, n + "floor", "box", o + Vec3(0, 0, 0), {size, 0.1f, size}, {0.5f, 0.35f, 0.2f, 1}, index % 3 ? "wood" : "tiles");
  Piece(world, n + "ceiling", "box", o + Vec3(0, height, 0), {size, 0.1f, size}, {0.8f, 0.8f, 0.78f, 1});
  Piece(world, n + "wallN", "box", o + Vec3(0, height / 2, size / 2), {size, height, 0.1f}, wall, "wallpaper");
  Piece(world, n + "wallS", "box", o + Vec3(0, height / 2, -size / 2), {size, height, 0.1f}, wall, "wallpaper");
  // Side walls with a doorway: two pieces and a lintel.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 x = o + Vec3(side * size / 2, 0, 0);
    Piece(world, n + "wallA", "box", x + Vec3(0, height / 2, -1.25f), {0.1f, height, 1.5f}, wall, "wallpaper");
    Piece(world, n + "wallB", "box", x + Vec3(0, height / 2, 1.25f), {0.1f, height, 1.5f}, wall, "wallpaper");
  }
  // Table, chairs, bed, cabinet, lamp, rug, books.
  Vec3 t = o + Vec3(0.6f, 0, 0.4f);
  Piece(world, n + "table", "box", t + Vec3(0, 0.75f, 0), {1.2f, 0.06f, 0.8f}, {0.45f, 0.28f, 0.15f, 1}, "wood");
  for (float lx : {-0.55f, 0.55f})
    for (float lz : {-0.35f, 0.35f})
      Piece(world, n + "leg", "box", t + Vec3(lx, 0.37f, lz), {0.05f, 0.74f, 0.05f}, {0.35f, 0.2f, 0.1f, 1});
  for (int c = 0; c < 4; ++c) {
    Vec3 p = t + Vec3(c < 2 ? -0.9f + 1.8f * float(c) : 0.0f, 0, c < 2 ? 0.0f : -0.7f + 1.4f * float(c - 2));
    Piece(world, n + "seat", "box", p + Vec3(0, 0.45f, 0), {0.42f, 0.05f, 0.42f}, {0.5f, 0.3f, 0.2f, 1}, "wood");
    Piece(world, n + "back", "box", p + Vec3(0, 0.7f, 0.2f), {0.42f, 0.5f, 0.04f}, {0.5f, 0.3f, 0.2f, 1}, "wood");
  }
  Vec3 b = o + Vec3(-1.0f, 0, -0.9f);
  Piece(world, n + "bed", "box", b + Vec3(0, 0.25f, 0), {1.4f, 0.4f, 2.0f}, {0.35f, 0.25f, 0.2f, 1}, "wood");
  Piece(world, n + "mattress", "box", b + Vec3(0, 0.5f, 0), {1.3f, 0.15f, 1.9f}, {0.7f, 0.7f, 0.75f, 1}, "fabric");
  Piece(world, n + "pillow", "capsule", b + Vec3(0, 0.62f, -0.75f), {0.5f, 0.08f, 0.3f}, {0.9f, 0.9f, 0.9f, 1}, "fabric");
  Piece(world, n + "cabinet", "box", o + Vec3(1.5f, 0.9f, -1.6f), {0.8f, 1.8f, 0.5f}, {0.4f, 0.25f, 0.15f, 1}, "wood");
  Piece(world, n + "handle", "cylinder", o + Vec3(1.5f, 1.0f, -1.34f), {0.03f, 0.1f, 0.03f}, {0.7f, 0.7f, 0.7f, 1}, "metal");
  Piece(world, n + "lampfoot", "cylinder", o + Vec3(-1.6f, 0.6f, 1.5f), {0.08f, 0.6f, 0.08f}, {0.2f, 0.2f, 0.2f, 1}, "metal");
  MeshRenderer* bulb = Piece(world, n + "bulb", "sphere", o + Vec3(-1.6f, 1.3f, 1.5f), {0.3f, 0.3f, 0.3f}, {1, 0.9f, 0.7f, 1});
  bulb->emission = {0.9f, 0.8f, 0.5f, 1};
  Piece(world, n + "rug", "plane", o + Vec3(0.6f, 0.06f, 0.4f), {2.0f, 1, 1.5f}, {0.5f, 0.15f, 0.15f, 1}, "fabric");
  for (int k = 0; k < 3; ++k)
    Piece(world, n + "book", "box", o + Vec3(1.3f + 0.12f * float(k), 1.9f, -1.6f), {0.08f, 0.25f, 0.18f}, {0.2f + 0.2f * float(k), 0.2f, 0.4f, 1});
  Piece(world, n + "vase", "sphere", t + Vec3(0, 0.88f, 0), {0.18f, 0.22f, 0.18f}, {0.3f, 0.4f, 0.7f, 1});
}

void Ui(World& world, Transform* canvas, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject* obj = world.CreateObject(name);
  obj->transform.SetParent(canvas, false);
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
}

void Interface(World& world) {
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Transform* c = &canvas->transform;
  auto image = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size, const char* sprite, Color color) {
    Ui(world, c, name, anchor, pos, size);
    auto* img = world.Find(name)->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
  };
  auto text = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size, const char* s, float fontSize) {
    Ui(world, c, name, anchor, pos, size);
    auto* t = world.Find(name)->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
  };
  image("TouchField", {0.5f, 0.5f}, {0, 0}, {1920, 1080}, "", {1, 1, 1, 0});
  image("Fixed Joystick", {0, 0}, {260, 260}, {320, 320}, "joystick:base", {1, 1, 1, 0.6f});
  image("Knob", {0, 0}, {260, 260}, {130, 130}, "joystick:knob", {1, 1, 1, 0.8f});
  image("IcoDropDown", {1, 0}, {-200, 300}, {150, 150}, "icon:drop", {1, 1, 1, 0.9f});
  image("IcoDown", {1, 0}, {-380, 180}, {150, 150}, "icon:crouch", {1, 1, 1, 0.9f});
  image("IcoSetup", {1, 1}, {-100, -100}, {120, 120}, "icon:settings", {1, 1, 1, 0.9f});
  image("IcoCamera", {0.5f, 1}, {0, -120}, {140, 140}, "icon:camera", {1, 0.3f, 0.3f, 0.9f});
  image("IcoSkull", {0, 1}, {100, -100}, {100, 100}, "icon:skull", {1, 1, 1, 0.9f});
  image("infobox", {0.5f, 0.5f}, {0, 300}, {900, 160}, "rounded", {0, 0, 0, 0.6f});
  text("infoboxText", {0.5f, 0.5f}, {0, 300}, {860, 140}, "Я могу сломать сейф с помощью этого.", 40);
  text("TextSkull", {0, 1}, {200, -100}, {200, 100}, "3", 60);
  text("TextBankaEnergy", {1, 1}, {-300, -100}, {200, 100}, "2", 50);
  text("FPS", {0, 1}, {300, -40}, {500, 60}, "FPS Min:118 Max:121", 30);
}

struct Bench {
  Window window;
  std::unique_ptr<gl::Renderer> renderer;
  std::unique_ptr<World> world;
  std::string problem;
  int renderers = 0;

  Bench() {
    app::RegisterEverything();
    Window::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    if (!window.Open(o, problem)) return;
    renderer = std::make_unique<gl::Renderer>();
    if (!renderer->Init(problem)) {
      renderer.reset();
      return;
    }
    world = std::make_unique<World>();
    InstallEngineSystems(*world);
    for (int floor = 0; floor < 2; ++floor)
      for (int room = 0; room < 5; ++room) Room(*world, floor, room);
    // Eight lamps: one in each of the first floor's rooms, three upstairs.
    for (int i = 0; i < 8; ++i) {
      int floor = i < 5 ? 0 : 1, room = i < 5 ? i : (i - 5) * 2;
      GameObject* lamp = world->CreateObject("lamp" + std::to_string(i));
      lamp->transform.SetPosition(Vec3(float(room) * 4.0f - 1.0f, float(floor) * 2.8f + 2.2f, 0.5f));
      auto* light = lamp->AddComponent<Light>();
      light->kind = "point";
      light->color = i % 2 ? Color{1, 0.85f, 0.6f, 1} : Color{0.7f, 0.8f, 1, 1};
      light->intensity = 1.6f;
      light->range = 6.0f;
    }
    GameObject* cam = world->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform.SetPosition(Vec3(-1.4f, 1.6f, -1.5f));
    cam->transform.LookAt(Vec3(8, 1.2f, 1.2f));
    cam->AddComponent<Camera>()->fieldOfView = 60;
    Interface(*world);
    renderers = int(MeshRenderer::AllEnabled().size());
    world->screen = {kWidth, kHeight};
  }
};

// What a run of frames cost, as the desktop loop spends it: a world step, drawing (our calls,
// then waiting for llvmpipe to finish) and the buffer swap; and what was drawn, per frame.
class FrameMeter {
 public:
  FrameMeter() : cpuStart(CpuSeconds()) {}

  void Frame(World& world, gl::Renderer& renderer, Window& window, int width, int height) {
    double t0 = Now();
    world.Step(1.0f / 60.0f);
    double t1 = Now();
    renderer.Draw(world, width, height);
    double submitted = Now();
    glFinish();
    double t2 = Now();
    window.Swap();
    SDL_PumpEvents();
    double t3 = Now();
    step += t1 - t0;
    draw += t2 - t1;
    submit += submitted - t1;
    swap += t3 - t2;
    const gl::RenderStats& s = renderer.Stats();
    drawn += s.objects, occluded += s.occluded, triangles += s.triangles, drawCalls += s.drawCalls;
    lights = s.lights, uiItems = s.uiItems;
    ++frames;
  }

  void Report(benchmark::State& state) const {
    double n = double(std::max(frames, 1));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["renderers"] = double(MeshRenderer::AllEnabled().size());
    state.counters["drawn"] = drawn / n;
    state.counters["occluded"] = occluded / n;  // in the view but behind walls, not sent
    state.counters["triangles"] = triangles / n;
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["lights"] = lights;
    state.counters["ui_items"] = uiItems;
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["step_ms"] = step * 1000.0 / n;
    state.counters["draw_ms"] = draw * 1000.0 / n;  // until the GPU (llvmpipe) finished
    // The part of it on the main thread: our draw calls, and llvmpipe's vertex work and binning.
    state.counters["submit_ms"] = submit * 1000.0 / n;
    state.counters["swap_ms"] = swap * 1000.0 / n;
    // Processor time of all threads (llvmpipe draws on every core): steadier than the wall
    // clock on a busy machine.
    state.counters["cpu_ms"] = (CpuSeconds() - cpuStart) * 1000.0 / n;
  }

 private:
  static double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }
  static double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  }

  double cpuStart;
  double step = 0, draw = 0, submit = 0, swap = 0;
  double drawn = 0, occluded = 0, triangles = 0, drawCalls = 0;
  int lights = 0, uiItems = 0, frames = 0;
};

void BM_DrawHouseFrame(benchmark::State& state) {
  static Bench bench;
  if (!bench.renderer) {
    state.SkipWithError(("no display for drawing: " + bench.problem).c_str());
    return;
  }
  int width = 0, height = 0;
  bench.window.DrawableSize(width, height);
  bench.world->screen = {width, height};
  Transform& cam = bench.world->Find("Main Camera")->transform;
  float angle = 0;
  FrameMeter meter;
  for (auto _ : state) {
    // The view sweeps slowly across the rooms, as a player looking around would.
    angle += 0.3f;
    cam.SetLocalEulerAngles(Vec3(5, 75 + 20 * std::sin(angle * kDeg2Rad), 0));
    meter.Frame(*bench.world, *bench.renderer, bench.window, width, height);
  }
  meter.Report(state);
}
BENCHMARK(BM_DrawHouseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// A level of the game through the player's eyes: at each spot in turn, turning round.
// Reported beside the test scene so the real levels can be compared.
void DrawLevelFrames(benchmark::State& state, const char* scene, std::vector<Vec3> spots, float warmUpSeconds,
                     float renderScale = 1.0f) {
  static Bench bench;  // the window and renderer; its test scene is replaced below
  if (!bench.renderer) {
    state.SkipWithError(("no display for drawing: " + bench.problem).c_str());
    return;
  }
  bench.world.reset();  // only one world draws at a time
  auto world = std::make_unique<World>();
  world->SetContent(std::make_shared<Content>(PANSELHILL_SOURCE_DIR "/content"));
  InstallEngineSystems(*world);
  if (!world->LoadSceneNow(scene)) {
    state.SkipWithError((std::string(scene) + " did not load").c_str());
    return;
  }
  int width = 0, height = 0;
  bench.window.DrawableSize(width, height);
  world->screen = {width, height};
  world->RunPendingStarts();
  for (float t = 0; t < warmUpSeconds; t += 0.02f) world->Step(0.02f);  // an opening sequence, say
  GameObject* player = world->Find("FPSController");
  if (spots.empty()) spots.push_back(player->transform.Position());
  int frame = 0;
  FrameMeter meter;
  bench.renderer->SetRenderScale(renderScale);
  for (auto _ : state) {
    size_t spot = size_t(frame / 300) % spots.size();
    player->transform.SetPosition(spots[spot]);
    player->transform.SetEulerAngles(Vec3(0, float(frame % 300) * 1.2f, 0));
    ForEachBehaviour(*player, [](Behaviour& b) { b.OnPlacementOverridden(); });
    ++frame;
    meter.Frame(*world, *bench.renderer, bench.window, width, height);
  }
  bench.renderer->SetRenderScale(1.0f);
  meter.Report(state);
}

// Chapter 1: at the spawn point turning round, then in the living room.
void BM_DrawLevel1Frame(benchmark::State& state) {
  DrawLevelFrames(state, "level1", {Vec3(-100, 5.1f, -82.5f), Vec3(-96.0f, 0.9f, -83.0f)}, 0);
}
BENCHMARK(BM_DrawLevel1Frame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

// Chapter 1 again with the 3D picture drawn smaller and scaled up (the argument: percent of
// the window's size along each side), for the machines that need it.
void BM_DrawLevel1FrameAtRenderScale(benchmark::State& state) {
  DrawLevelFrames(state, "level1", {Vec3(-100, 5.1f, -82.5f), Vec3(-96.0f, 0.9f, -83.0f)}, 0,
                  float(state.range(0)) / 100.0f);
}
BENCHMARK(BM_DrawLevel1FrameAtRenderScale)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

// Chapter 2 outdoors, after its opening flight: behind the house, at the camp fire, in the yard
// in front of the porch, on the jetty, at the gate.
void BM_DrawLevel2Frame(benchmark::State& state) {
  DrawLevelFrames(state, "level2",
                  {Vec3(-4, 0.9f, -26), Vec3(-33, 0.9f, 9), Vec3(0, 0.9f, -2), Vec3(-19, 1.1f, 42), Vec3(46, 0.9f, 20)},
                  17.5f);
}
BENCHMARK(BM_DrawLevel2Frame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

}  // namespace
