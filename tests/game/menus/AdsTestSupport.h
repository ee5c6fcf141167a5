#pragma once
// A world with the scripted advertising SDK and a log that the test can read.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/platform/ScriptedAdSdk.h"
#include "game/core/Advertising.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Installs a ScriptedAdSdk as the world's advertising SDK; the world owns it.
inline engine::ScriptedAdSdk& InstallScriptedAds(engine::World& world) {
  auto sdk = std::make_unique<engine::ScriptedAdSdk>();
  engine::ScriptedAdSdk& raw = *sdk;
  engine::AdvertisingService::Of(world)->SetSdk(std::move(sdk));
  return raw;
}

}  // namespace testing_support
