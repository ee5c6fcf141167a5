// The entry libFuzzer calls: one executable per target, named at build time (FUZZ_TARGET).
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Target* target = [] {
    fuzz::Prepare();
    // Bad input is logged line by line; millions of runs would spend their time printing.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const fuzz::Target* t = fuzz::FindTarget(FUZZ_TARGET);
    fuzz::Expect(t != nullptr, "no fuzz target named " FUZZ_TARGET);
    return t;
  }();
  target->run(data, size);
  return 0;
}
