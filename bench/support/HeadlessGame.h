// The game as the whole-frame benchmarks play it: every type registered once, headless, quiet
// logs, the game state as at program start, and a world on the game's own content/ with the
// engine's systems.
#pragma once

#include "app/Application.h"
#include "engine/EngineSystems.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "game/core/VariblesGlobal.h"

#include <memory>

namespace bench_support {

inline std::shared_ptr<engine::Content> GameContent() {
  return std::make_shared<engine::Content>(PANSELHILL_SOURCE_DIR "/content");
}

// A fresh world for one run; `content` may be shared between runs to leave its loading out.
inline std::unique_ptr<engine::World> NewHeadlessGameWorld(std::shared_ptr<engine::Content> content = GameContent()) {
  static bool registered = [] {
    app::RegisterEverything();
    return true;
  }();
  (void)registered;
  engine::AppServices::SetHeadless(true);
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  game::VariblesGlobal::ResetToProgramStart();
  auto world = std::make_unique<engine::World>();
  world->SetContent(std::move(content));
  engine::InstallEngineSystems(*world);
  return world;
}

}  // namespace bench_support
