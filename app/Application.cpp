#include "app/Application.h"

#include "app/ContentFolder.h"

#include "engine/EngineSystems.h"
#include "engine/EngineTypes.h"
#include "engine/audio/Synth.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/BehaviourTimings.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/script/Monkey.h"
#include "engine/script/ScriptLibrary.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/HouseAds.h"
#include "game/GameInvariants.h"
#include "game/GameTypes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace app {

namespace fs = std::filesystem;

void RegisterEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  game::RegisterGameInvariants();
  engine::RegisterEngineScriptCommands();
}

Application::Application(Options o) : options(std::move(o)) {}

Application::~Application() {
  if (logListener) engine::EventLog::RemoveListener(logListener);
  world.reset();
}

bool Application::Init() {
  RegisterEverything();
  engine::AppServices::SetHeadless(options.headless || options.checkContent);
  engine::AppServices::SetOffline(options.offline);
  engine::AppServices::SetAssumeOnline(options.online);

  std::optional<fs::path> found = options.contentDir.empty() ? DefaultContentFolder() : fs::path(options.contentDir);
  if (!found) {
    std::fprintf(stderr, "panselhill: cannot tell where the executable lies; --content DIR names the content\n");
    return false;
  }
  fs::path contentDir = *found;
  if (std::error_code ec; !fs::is_regular_file(contentDir / "buildlist.json", ec)) {
    std::fprintf(stderr, "panselhill: no content in %s (buildlist.json missing); --content DIR names another folder\n",
                 contentDir.string().c_str());
    return false;
  }
  content = std::make_shared<engine::Content>(contentDir);
  for (auto& e : content->BuildListErrors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());

  // The game's own settings: the scene a run starts with and the application identifier.
  startScene = content->BuildList().empty() ? "" : content->BuildList().front();
  engine::ContentErrors errors;
  if (std::error_code ec; fs::is_regular_file(contentDir / "game.json", ec)) {
    if (const nlohmann::json* game = content->ReadJson("game.json", errors); game && game->is_object()) {
      if (game->contains("startScene") && (*game)["startScene"].is_string()) startScene = (*game)["startScene"];
      if (game->contains("applicationId") && (*game)["applicationId"].is_string()) {
        engine::AppServices::SetApplicationId((*game)["applicationId"]);
      }
    }
  }
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());

  // A content check keeps no progress: it runs beside a game that may hold the folder.
  if (!options.checkContent && !OpenData()) return false;

  if (!options.log.empty()) {
    logFile.reset(std::fopen(options.log.c_str(), "w"));
    if (!logFile) {
      std::fprintf(stderr, "panselhill: cannot write the log %s\n", options.log.c_str());
      return false;
    }
    std::FILE* f = logFile.get();
    logListener = engine::EventLog::AddListener([f](const engine::EventLog::Entry& e) {
      std::string line = e.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      std::fprintf(f, "%s\n", line.c_str());
      std::fflush(f);
    });
  }

  world = std::make_unique<engine::World>();
  if (options.seed) world->random.Seed(*options.seed);
  world->SetContent(content);
  engine::InstallEngineSystems(*world);
  InstallHouseAds(contentDir);
  return true;
}

void Application::InstallHouseAds(const std::filesystem::path& contentDir) {
  // The game's own advertisements are the SDK of every run; without their catalogue there are
  // none (the advertising manager then says so in the log).
  engine::AdvertisingService* service = engine::AdvertisingService::Of(*world);
  std::error_code ec;
  if (!service || !fs::is_regular_file(contentDir / kHouseAdsFile, ec)) return;
  engine::ContentErrors errors;
  const nlohmann::json* catalogue = content->ReadJson(kHouseAdsFile, errors);
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  if (catalogue) service->SetSdk(std::make_unique<engine::HouseAds>(*world, *catalogue, kHouseAdsFile));
}

bool Application::OpenData() {
  auto dataFolder = engine::ResolveDataFolder(options.dataDir);
  if (!dataFolder) {
    engine::Log::Warning("no data folder: progress and settings are kept in memory only");
    return true;
  }
  std::string message;
  switch (dataLock.Acquire(*dataFolder, message)) {
    case engine::DataFolderLock::Result::Taken:
      break;
    case engine::DataFolderLock::Result::HeldByAnother:
      alreadyRunning = message + ". Close that one first, or give this one a folder of its own with --data-dir.";
      std::fprintf(stderr, "panselhill: %s\n", alreadyRunning.c_str());
      return false;
    case engine::DataFolderLock::Result::Failed:
      engine::Log::Warning("data folder: " + message + "; going on without the lock");
      break;
  }
  engine::OpenDataFolder(*dataFolder);
  return true;
}

std::string Application::StartScene() const { return options.scene.empty() ? startScene : options.scene; }

int Application::RunHeadless() {
  if (options.monkeySeconds > 0) return RunMonkey();
  engine::ScriptRunner runner;
  bool haveScript = !options.script.empty();
  if (haveScript) {
    std::ifstream in(options.script);
    if (!in) {
      std::fprintf(stderr, "panselhill: cannot read the script %s\n", options.script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!runner.Load(text.str(), options.script)) {
      std::fprintf(stderr, "%s\n", runner.FailureMessage().c_str());
      return runner.ExitCode();
    }
  }
  std::string scene = StartScene();
  if (scene.empty() || !world->LoadSceneNow(scene)) {
    std::fprintf(stderr, "panselhill: cannot load the scene \"%s\"\n", scene.c_str());
    return 2;
  }
  // A script begins in a started level, as a player does: every Start has run.
  world->RunPendingStarts();
  if (options.timingsMs) engine::BehaviourTimings::SwitchOn(*world, *options.timingsMs);
  long long frames = 0;
  auto quit = [&] { return world->quitRequested || engine::AppServices::QuitRequested(); };
  while (!quit() && (options.frames < 0 || frames < options.frames)) {
    if (haveScript && !runner.Advance(*world, options.dt)) break;
    world->Step(options.dt);
    ++frames;
  }
  if (engine::BehaviourTimings* timings = engine::BehaviourTimings::Of(*world)) timings->RecordTotals();
  if (haveScript && runner.Failed()) {
    std::fprintf(stderr, "%s\n", runner.FailureMessage().c_str());
    return runner.ExitCode();
  }
  return 0;
}

int Application::RunMonkey() {
  uint64_t seed = options.seed ? *options.seed
                               : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  world->random.Seed(seed);
  std::string scene = StartScene();
  std::printf("monkey: seed %llu, %g s on \"%s\"\n", (unsigned long long)seed, options.monkeySeconds, scene.c_str());
  std::fflush(stdout);
  if (scene.empty() || !world->LoadSceneNow(scene)) {
    std::fprintf(stderr, "panselhill: cannot load the scene \"%s\"\n", scene.c_str());
    return 2;
  }
  world->RunPendingStarts();
  engine::Monkey monkey(seed);
  const long long frames = (long long)std::ceil(options.monkeySeconds / double(options.dt));
  for (long long frame = 0; frame < frames; ++frame) {
    monkey.BeforeFrame(*world, options.dt);
    world->Step(options.dt);
    if (world->quitRequested || engine::AppServices::QuitRequested()) {
      // Played on as after a restart.
      world->quitRequested = false;
      engine::AppServices::CancelQuit();
      world->LoadScene(startScene);
    }
    if (std::string failure = monkey.AfterFrame(*world); !failure.empty()) {
      std::fprintf(stderr, "monkey: %s\n", failure.c_str());
      return 1;
    }
  }
  std::printf("monkey: %lld actions in %lld frames, every invariant held\n", monkey.Actions(), frames);
  return 0;
}

int Application::CheckContent() {
  engine::ContentErrors problems = engine::CheckContent(*world);
  // Sound recipes are rendered only when first played: render each one now.
  std::vector<fs::path> recipes;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(content->Root() / "sounds", ec)) {
    if (entry.path().extension() == ".json") recipes.push_back(entry.path());
  }
  std::sort(recipes.begin(), recipes.end());
  for (const fs::path& recipe : recipes) {
    const std::string prefix = recipe.string() + ": ";
    for (std::string error : engine::LoadSoundRecipe(recipe).errors) {
      if (error.rfind(prefix, 0) == 0) error.erase(0, prefix.size());
      problems.push_back({"sounds/" + recipe.filename().string(), "", "", error});
    }
  }
  for (const engine::ContentError& p : problems) std::printf("%s\n", p.ToString().c_str());
  std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
  return problems.empty() ? 0 : 1;
}

}  // namespace app
