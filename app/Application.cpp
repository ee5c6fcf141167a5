/*
 * Takes a run from its parsed options to its exit status. Init comes first and builds in a set
 * order: the script, then the content, the data folder with its lock, the event log and last the
 * world with its systems. A normal run goes on through StartRun, BeginFrame and FinishFrame for
 * each frame, and EndRun, which share the world, the script runner and the recorder. RunMonkey and
 * CheckContent work on the world directly after Init, without that sequence.
 */
#include "app/Application.h"

#include "app/ContentFolder.h"
#include "app/Interrupt.h"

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
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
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
#include <cstdlib>
#include <ctime>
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

// The order matters: the recorder needs the world to finish, and the world goes before the scratch
// folder is deleted. After a failed Init the world can still be null.
Application::~Application() {
  if (world) recorder.Finish(*world);
  // The listener writes through a bare FILE pointer that logFile closes once this body has ended,
  // so it is removed first. An id of 0 means none was added.
  if (logListener) engine::EventLog::RemoveListener(logListener);
  world.reset();
  if (scratchFolder) {
    std::error_code ec;
    fs::remove_all(*scratchFolder, ec);
  }
}

bool Application::LoadScript() {
  if (options.script.empty()) return true;
  std::ifstream in(options.script);
  if (!in) {
    std::fprintf(stderr, "panselhill: cannot read the script %s\n", options.script.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!runner.Load(text.str(), options.script)) {
    std::fprintf(stderr, "%s\n", runner.FailureMessage().c_str());
    // The runner's own status replaces the default 2, which an unreadable script above leaves in
    // place.
    initFailure = runner.ExitCode();
    return false;
  }
  haveScript = true;
  return true;
}

bool Application::ChooseDataFolder() {
  // An ordinary run may end up with no folder and still get true; OpenData then goes on with
  // progress in memory.
  if (!runner.StartsItsOwnScene()) {
    dataFolder = engine::ResolveDataFolder(options.dataDir);
    return true;
  }
  // A recording replays from the data it was made with, never from the player's own: in the
  // folder given, which must hold none yet, or in a fresh one removed at the end.
  if (!options.dataDir.empty()) {
    fs::path dir(options.dataDir);
    std::error_code ec;
    fs::path saves = dir / engine::SaveStorage::kFolderName;
    // A preference file or at least one entry among the saves counts as data; a folder that does
    // not exist yet is accepted.
    bool holdsData = fs::exists(dir / engine::PreferenceStore::kFileName, ec) ||
                     (fs::is_directory(saves, ec) && !fs::is_empty(saves, ec));
    if (holdsData) {
      std::fprintf(stderr,
                   "panselhill: %s replays from the data it was recorded with, and the folder %s already holds "
                   "saved data: give it an empty folder, or leave out --data-dir\n",
                   options.script.c_str(), dir.string().c_str());
      return false;
    }
    dataFolder = engine::ResolveDataFolder(options.dataDir);
    return true;
  }
  std::string pattern = (fs::temp_directory_path() / "panselhill-replay-XXXXXX").string();
  // mkdtemp replaces the six X characters in place and creates the folder, so the string
  // afterwards holds the real path.
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "panselhill: cannot make a data folder for the replay in %s\n",
                 fs::temp_directory_path().string().c_str());
    return false;
  }
  scratchFolder = fs::path(pattern);
  dataFolder = scratchFolder;
  return true;
}

bool Application::Init() {
  RegisterEverything();
  CatchInterrupts();
  // Read before the content and the data folder, because ChooseDataFolder asks the runner whether
  // the script opens its own scene.
  if (!LoadScript()) return false;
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
  // Problems in game.json are printed but do not stop Init, and a field of the wrong type is
  // skipped, so the first scene of the build list can remain the start scene.
  engine::ContentErrors errors;
  if (std::error_code ec; fs::is_regular_file(contentDir / "game.json", ec)) {
    if (const nlohmann::json* game = content->ReadJson("game.json", errors); game && game->is_object()) {
      if (game->contains("startScene") && (*game)["startScene"].is_string()) startScene = (*game)["startScene"];
      if (game->contains("applicationId") && (*game)["applicationId"].is_string()) {
        engine::AppServices::SetApplicationId((*game)["applicationId"]);
      }
      // What a recording's last lines check: the state the session ended in.
      if (game->contains("recordingChecks") && (*game)["recordingChecks"].is_array()) {
        for (const nlohmann::json& check : (*game)["recordingChecks"]) {
          if (check.is_string()) recordingChecks.push_back(check);
        }
      }
    }
  }
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());

  // A content check keeps no progress: it runs beside a game that may hold the folder.
  if (!options.checkContent && !OpenData()) return false;

  if (!options.log.empty()) {
    // Opened after OpenData, so a start refused because another copy holds the folder has not
    // emptied that copy's log: mode w truncates.
    logFile.reset(std::fopen(options.log.c_str(), "w"));
    if (!logFile) {
      std::fprintf(stderr, "panselhill: cannot write the log %s\n", options.log.c_str());
      return false;
    }
    std::FILE* f = logFile.get();
    logListener = engine::EventLog::AddListener([f](const engine::EventLog::Entry& e) {
      // Indent -1 keeps the entry on one line. The replace handler substitutes invalid UTF-8,
      // where the default one would throw out of the listener.
      std::string line = e.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      std::fprintf(f, "%s\n", line.c_str());
      std::fflush(f);
    });
  }

  world = std::make_unique<engine::World>();
  // Seeded before the systems are installed, so a number drawn during their setup already comes
  // from the given seed.
  if (options.seed) world->random.Seed(*options.seed);
  world->SetContent(content);
  engine::InstallEngineSystems(*world);
  InstallHouseAds(contentDir);
  if (!options.record.empty()) {
    std::string error;
    if (!recorder.Open(options.record, error)) {
      std::fprintf(stderr, "panselhill: %s\n", error.c_str());
      return false;
    }
  }
  return true;
}

// Builds the head of the recording. Without --seed, the wall clock's count is combined by
// exclusive or with the steady clock's, shifted left 17 bits so that the fast-changing low bits of
// the two do not fall on each other.
engine::Recorder::Start Application::RecordingStart() const {
  engine::Recorder::Start start;
  start.scene = StartScene();
  // A seed of the session's own when none was asked for: the random source draws from it.
  start.seed = options.seed ? *options.seed
                            : uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                                  (uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) << 17);
  std::time_t now = std::time(nullptr);
  char when[64] = "";
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", std::localtime(&now));
  start.notes = {
      std::string("A Panselhill session, recorded on ") + when + (options.headless ? " headless" : " in a window") + ".",
      "Replay it with: panselhill --headless --script THIS_FILE (or without --headless to watch).",
      "Each frame line holds the frame's time step and the world's checksum after it; a replay",
      "that plays differently stops at the first frame that differs and names it.",
  };
  start.endChecks = {"scene", "frame", "position"};
  start.endChecks.insert(start.endChecks.end(), recordingChecks.begin(), recordingChecks.end());
  return start;
}

// Begin is called before the scene loads and Started after its pending Starts have run, so the
// recorder sees the world on both sides of the opening.
bool Application::StartRun() {
  if (recorder.Recording()) recorder.Begin(*world, RecordingStart());
  if (runner.StartsItsOwnScene()) return true;  // its `start` line loads the scene
  std::string scene = StartScene();
  if (scene.empty() || !world->LoadSceneNow(scene)) {
    std::fprintf(stderr, "panselhill: cannot load the scene \"%s\"\n", scene.c_str());
    return false;
  }
  // A run begins in a started scene, as a player sees it: every Start has run.
  world->RunPendingStarts();
  if (recorder.Recording()) recorder.Started(*world);
  return true;
}

void Application::BeginFrame(float seconds) {
  if (recorder.Recording()) recorder.BeginFrame(seconds);
}

// Without a script the world takes one plain step. With one, Advance runs the script's part and
// tells whether there is a frame to play; StepWorld then steps, since a recorded frame may bring
// its own length.
bool Application::FinishFrame(float seconds) {
  if (!haveScript) {
    world->Step(seconds);
  } else if (runner.Advance(*world, seconds)) {
    runner.StepWorld(*world, seconds);
  } else {
    return false;
  }
  if (recorder.Recording()) recorder.EndFrame(*world);
  return true;
}

bool Application::Quitting() const {
  return world->quitRequested || engine::AppServices::QuitRequested() || Interrupted();
}

// A recording error is printed but leaves the status alone. A failed script outranks Ctrl-C, so an
// interrupted run whose script had failed returns the script's status.
int Application::EndRun() {
  recorder.Finish(*world);
  if (!recorder.Error().empty()) std::fprintf(stderr, "panselhill: %s\n", recorder.Error().c_str());
  if (haveScript && runner.Failed()) {
    std::fprintf(stderr, "%s\n", runner.FailureMessage().c_str());
    return runner.ExitCode();
  }
  // 130 is the shell convention for a process ended by Ctrl-C: 128 plus signal number 2.
  return Interrupted() ? 130 : 0;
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
  if (!ChooseDataFolder()) return false;
  if (!dataFolder) {
    engine::Log::Warning("no data folder: progress and settings are kept in memory only");
    return true;
  }
  std::string message;
  // The lock is settled before OpenDataFolder, so a second copy does not open progress the first
  // is still using. Only HeldByAnother ends the run; a lock that fails otherwise costs a warning.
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
  if (!StartRun()) return 2;
  if (options.timingsMs) engine::BehaviourTimings::SwitchOn(*world, *options.timingsMs);
  long long frames = 0;
  // A negative limit, such as the default -1, means no limit; 0 plays no frame and 3 stops after
  // the third.
  while (!Quitting() && (options.frames < 0 || frames < options.frames)) {
    BeginFrame(options.dt);
    if (!FinishFrame(options.dt)) break;
    ++frames;
  }
  if (engine::BehaviourTimings* timings = engine::BehaviourTimings::Of(*world)) timings->RecordTotals();
  return EndRun();
}

int Application::RunMonkey() {
  uint64_t seed = options.seed ? *options.seed
                               : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  // The same seed drives the world here and the monkey below, so the one number printed covers
  // both. The flush puts it out before play can crash the process.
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
  // Rounded up so that a part frame counts: 0.25 seconds at a --dt of 0.1 give 3 frames. The
  // parser keeps dt at 0.0001 or more, which rules out division by zero.
  const long long frames = (long long)std::ceil(options.monkeySeconds / double(options.dt));
  for (long long frame = 0; frame < frames; ++frame) {
    monkey.BeforeFrame(*world, options.dt);
    world->Step(options.dt);
    // Random play can ask to quit. Both requests are cleared below, or the next frame would find
    // them again and reload once more.
    if (world->quitRequested || engine::AppServices::QuitRequested()) {
      // Played on as after a restart.
      world->quitRequested = false;
      engine::AppServices::CancelQuit();
      // Goes to the game's own start scene, even if --scene picked another one for the beginning.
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
  // Directory order is unspecified; sorting keeps the report in the same order between runs.
  std::sort(recipes.begin(), recipes.end());
  for (const fs::path& recipe : recipes) {
    const std::string prefix = recipe.string() + ": ";
    for (std::string error : engine::LoadSoundRecipe(recipe).errors) {
      // The problem names its file separately, so a leading full path is cut: with the content in
      // /c, "/c/sounds/bell.json: bad rate" becomes "bad rate" under "sounds/bell.json". With
      // position 0, rfind matches at the start only.
      if (error.rfind(prefix, 0) == 0) error.erase(0, prefix.size());
      problems.push_back({"sounds/" + recipe.filename().string(), "", "", error});
    }
  }
  for (const engine::ContentError& p : problems) std::printf("%s\n", p.ToString().c_str());
  std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
  return problems.empty() ? 0 : 1;
}

}  // namespace app
