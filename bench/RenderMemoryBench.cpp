// Peak memory of the windowed game in "level1": the real desktop executable started as its own
// process at 1280×720, standing at the spawn point for 300 frames (/0), or walking the house
// with a scenario script (/1). Counters, not times: the peak resident set (the kernel's
// high-water mark for the child) and, at the highest sample, where it lies:
//   llvm_MB       LLVM's code and relocated data (llvmpipe's shader compiler, loaded with GL)
//   driver_MB     Mesa's driver (swrast_dri.so and the other GL libraries)
//   libraries_MB  the other shared libraries' code and data
//   game_code_MB  the executable itself
//   heap_MB       the main malloc arena: the game's heap and the driver's (compiled programs)
//   anon_MB       other anonymous memory: threads' arenas and stacks, large blocks, JIT code
//   shared_MB     shared memory (the window's picture sent to the X server) and mapped files
// PANSELHILL_MEMORY_EXE names another build's executable to measure beside this one.
// Needs a display (Xvfb :77 -screen 0 1920x1080x24 & DISPLAY=:77 build/release/bench/...).
// Mesa keeps compiled shaders in ~/.cache/mesa_shader_cache: the first run after a change
// of driver or shaders compiles them all and peaks higher; set MESA_SHADER_CACHE_DIR to an
// empty folder to measure that first run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Resident kilobytes per kind of mapping, from /proc/PID/smaps.
std::map<std::string, long> ResidentByKind(pid_t pid, const std::string& executable) {
  std::map<std::string, long> kb;
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, kind = "anon";
  while (std::getline(smaps, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      kb[kind] += std::atol(line.c_str() + 4);
      continue;
    }
    // A mapping's header: "start-end perms offset dev inode [path]"; the fields are "Key: value".
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    if (!(fields >> range >> perms >> offset >> device >> inode) || range.find('-') == std::string::npos ||
        range.back() == ':') {
      continue;
    }
    std::getline(fields >> std::ws, path);
    if (path.find("libLLVM") != std::string::npos) kind = "llvm";
    else if (path.find("/dri/") != std::string::npos || path.find("libGL") != std::string::npos ||
             path.find("libglapi") != std::string::npos || path.find("libepoxy") != std::string::npos)
      kind = "driver";
    else if (path == executable) kind = "game_code";
    else if (path.find(".so") != std::string::npos) kind = "libraries";
    else if (path == "[heap]") kind = "heap";
    else if (path.empty() || path == "[stack]" || path.rfind("[stack:", 0) == 0) kind = "anon";
    else kind = "shared";
  }
  return kb;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

void BM_WindowedLevel1PeakMemory(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: start Xvfb and set DISPLAY");
    return;
  }
  const char* other = std::getenv("PANSELHILL_MEMORY_EXE");
  const std::string exe = other && *other ? other : PANSELHILL_DESKTOP_EXE;
  fs::path data = fs::temp_directory_path() / ("panselhill-memory-" + std::to_string(getpid()));
  std::vector<std::string> args = {exe, "--scene", "level1", "--size", "1280x720", "--data-dir", data.string()};
  if (state.range(0) == 0) {
    args.insert(args.end(), {"--frames", "300"});
  } else {
    args.insert(args.end(), {"--seed", "7", "--script", PANSELHILL_SOURCE_DIR "/tests/scenarios/level1_walk_house.script"});
  }
  std::map<std::string, long> atPeak;
  long peakKb = 0, sampledKb = 0;
  int status = -1;
  for (auto _ : state) {
    fs::remove_all(data);
    fs::create_directories(data);
    pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    rusage usage{};
    for (;;) {
      pid_t done = wait4(pid, &status, WNOHANG, &usage);
      if (done == pid) break;
      if (long kb = ResidentKb(pid); kb > sampledKb) {
        sampledKb = kb;
        atPeak = ResidentByKind(pid, exe);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    peakKb = usage.ru_maxrss;
  }
  fs::remove_all(data);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError(("the game did not end well: status " + std::to_string(status)).c_str());
    return;
  }
  state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
  state.counters["sampled_MB"] = double(sampledKb) / 1024.0;
  for (const char* kind : {"llvm", "driver", "libraries", "game_code", "heap", "anon", "shared"}) {
    state.counters[std::string(kind) + "_MB"] = double(atPeak[kind]) / 1024.0;
  }
}
BENCHMARK(BM_WindowedLevel1PeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
