/*
 * Loads a script and alternates its commands with world steps until it ends or the frame limit is
 * hit.
 */
#include "tests/support/ScriptPlay.h"

#include "engine/script/ScriptRunner.h"

namespace testing_support {

ScriptResult PlayScript(engine::World& world, const std::string& text, const std::string& fileName, float dt,
                        int maxFrames) {
  engine::ScriptRunner runner;
  if (runner.Load(text, fileName)) {
    // With maxFrames 2, Advance can run a third time, but no third step follows.
    int frames = 0;
    while (runner.Advance(world, dt) && frames++ < maxFrames) runner.StepWorld(world, dt);
  }
  return {runner.ExitCode(), runner.FailureMessage()};
}

}  // namespace testing_support
