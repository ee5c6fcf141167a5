// Content through the real loader: a scene, a prefab and a sound recipe made of the input,
// beside the game's own content (so the input may name its prefabs, sounds and texts). Loading
// and a few frames of play must never crash, whatever the file says.
#include "engine/EngineSystems.h"
#include "engine/audio/Synth.h"
#include "engine/content/Content.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/DataFolder.h"
#include "game/core/VariblesGlobal.h"
#include "tests/fuzz/FuzzTargets.h"

#include <cmath>
#include <memory>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 3;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A content folder whose files are links to the game's, plus room for the fuzzed ones.
const fs::path& ContentFolder() {
  static const fs::path folder = [] {
    const fs::path game = fs::path(PANSELHILL_SOURCE_DIR) / "content";
    const fs::path root = Scratch() / "content";
    for (const char* dir : {"scenes", "resources"}) {
      fs::create_directories(root / dir);
      for (auto& entry : fs::directory_iterator(game / dir)) {
        fs::create_symlink(entry.path(), root / dir / entry.path().filename());
      }
    }
    for (const char* entry : {"buildlist.json", "game.json", "sounds", "text"}) {
      if (fs::exists(game / entry)) fs::create_symlink(game / entry, root / entry);
    }
    return root;
  }();
  return folder;
}

engine::Content& SharedContent(std::shared_ptr<engine::Content>& holder) {
  static std::shared_ptr<engine::Content> content = std::make_shared<engine::Content>(ContentFolder());
  holder = content;
  return *content;
}

// What one input starts from: a fresh world and the process-wide state of a fresh start.
std::unique_ptr<engine::World> FreshWorld(std::shared_ptr<engine::Content> content) {
  engine::Input::Reset();
  engine::EventLog::Clear();
  engine::Log::ResetOnce();
  engine::AppServices::Reset();
  engine::AppServices::SetHeadless(true);
  game::VariblesGlobal::ResetToProgramStart();
  static bool opened = (engine::OpenDataFolder(Scratch() / "data"), true);
  (void)opened;
  auto world = std::make_unique<engine::World>();
  world->random.Seed(1);
  world->SetContent(std::move(content));
  engine::InstallEngineSystems(*world);
  return world;
}

void Play(engine::World& world) {
  world.RunPendingStarts();
  for (int i = 0; i < kFrames; ++i) world.Step(kFrameSeconds);
}

}  // namespace

void SceneFile(const uint8_t* data, size_t size) {
  std::shared_ptr<engine::Content> holder;
  engine::Content& content = SharedContent(holder);
  WriteFile(ContentFolder() / "scenes" / "fuzz.json", data, size);
  content.Forget("scenes/fuzz.json");
  auto world = FreshWorld(holder);
  world->LoadSceneNow("fuzz");
  Play(*world);
}

void PrefabFile(const uint8_t* data, size_t size) {
  std::shared_ptr<engine::Content> holder;
  engine::Content& content = SharedContent(holder);
  WriteFile(ContentFolder() / "resources" / "Fuzz" / "input.json", data, size);
  content.Forget("resources/Fuzz/input.json");
  auto world = FreshWorld(holder);
  world->LoadSceneNow("loading");
  world->Instantiate("Fuzz/input");
  Play(*world);
}

void SoundRecipe(const uint8_t* data, size_t size) {
  const fs::path file = Scratch() / "sounds" / "input.json";
  WriteFile(file, data, size);
  // The lowest rate the synthesiser takes: the same code, a sixth of the samples.
  engine::SynthResult result = engine::LoadSoundRecipe(file, 8000);
  for (float s : result.clip.samples) Expect(std::isfinite(s) && s >= -1.0f && s <= 1.0f, "a sample out of -1..1");
  Expect(result.clip.Length() <= engine::kSynthMaxDuration + 0.01f, "a clip longer than the longest allowed");
}

}  // namespace fuzz
