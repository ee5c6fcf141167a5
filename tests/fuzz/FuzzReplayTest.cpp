// Replays every fuzz seed and every input that once crashed through its target, so the suite
// (built with g++) keeps exercising what the fuzzers (built with clang) found.
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Sorted because directory order is unspecified; a failing run then repeats in the same order.
std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "crashes"}) {
    fs::path dir = testing_support::SourceDir() / "tests" / "fuzz" / kind / target;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception, so a target without past crashes needs no folder.
    for (auto& entry : fs::directory_iterator(dir, ec)) {
      if (entry.is_regular_file() && entry.path().filename() != "README.md") inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

class FuzzReplayTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplayTest, EverySeedAndPastCrashRunsCleanly) {
  fuzz::Prepare();
  const std::vector<fs::path> inputs = InputsOf(GetParam().name);
  // Without this, a target whose folder name does not match would pass having run nothing.
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << GetParam().name;
  // The sink belongs to the whole process, so the previous one is kept and put back after the
  // loop.
  auto quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  engine::Log::SetSink(std::move(quiet));
}

// The target's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(fuzz::Targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) { return std::string(info.param.name); });

}  // namespace
