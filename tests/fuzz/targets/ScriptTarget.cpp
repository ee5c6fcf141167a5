// The script language: any text either loads or is refused with a line number, and a loaded
// script plays a bounded number of frames on a small scene without crashing.
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/script/ScriptRunner.h"
#include "game/core/VariblesGlobal.h"
#include "tests/fuzz/FuzzTargets.h"

#include <memory>

namespace fuzz {

namespace {

constexpr int kMaxFrames = 120;
constexpr float kFrameSeconds = 1.0f / 60.0f;

}  // namespace

void Script(const uint8_t* data, size_t size) {
  static auto content = std::make_shared<engine::Content>(PANSELHILL_SOURCE_DIR "/tests/fixtures/interaction");
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::ScriptRunner runner;
  if (!runner.Load(text, "fuzz.script")) {
    Expect(runner.ExitCode() == 2, "a refused script must end with status 2");
    Expect(runner.FailureMessage().rfind("fuzz.script:", 0) == 0, "a refusal must name the line");
    return;
  }
  engine::Input::Reset();
  engine::EventLog::Clear();
  engine::Log::ResetOnce();
  engine::AppServices::Reset();
  engine::AppServices::SetHeadless(true);
  game::VariblesGlobal::ResetToProgramStart();
  auto world = std::make_unique<engine::World>();
  world->random.Seed(1);
  world->SetContent(content);
  engine::InstallEngineSystems(*world);
  world->LoadSceneNow("hands");
  world->RunPendingStarts();
  for (int frame = 0; frame < kMaxFrames && runner.Advance(*world, kFrameSeconds); ++frame) {
    world->Step(kFrameSeconds);
  }
  Expect(runner.ExitCode() >= 0 && runner.ExitCode() <= 2, "an exit status other than 0, 1 or 2");
}

}  // namespace fuzz
