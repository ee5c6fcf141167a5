#pragma once
// Plays a headless script in the test's own process, frame by frame, as the runner does.
#include "engine/core/World.h"

#include <string>

namespace testing_support {

struct ScriptResult {
  int exitCode = 0;     // 0 passed, 1 an expectation or command failed, 2 a syntax error
  std::string message;  // the failure, naming "<fileName>:<line>:"
};

// Steps `world` by `dt` after each frame the script asks for; gives up (as the script left it)
// after `maxFrames`.
ScriptResult PlayScript(engine::World& world, const std::string& text, const std::string& fileName = "test.script",
                        float dt = 1.0f / 60.0f, int maxFrames = 100000);

}  // namespace testing_support
