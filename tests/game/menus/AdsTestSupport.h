#pragma once
// A world with the scripted advertising SDK and a log that the test can read.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/platform/ScriptedAdSdk.h"
#include "game/core/Advertising.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class CapturedLog {
 public:
  CapturedLog() {
    previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~CapturedLog() { engine::Log::SetSink(previous); }
  int Count(std::string_view text) const {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  bool Has(std::string_view text) const { return Count(text) > 0; }
  std::string All() const {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
  }
  std::vector<std::string> lines;

 private:
  engine::Log::Sink previous;
};

// Installs a ScriptedAdSdk as the world's advertising SDK; the world owns it.
inline engine::ScriptedAdSdk& InstallScriptedAds(engine::World& world) {
  auto sdk = std::make_unique<engine::ScriptedAdSdk>();
  engine::ScriptedAdSdk& raw = *sdk;
  engine::AdvertisingService::Of(world)->SetSdk(std::move(sdk));
  return raw;
}

}  // namespace testing_support
