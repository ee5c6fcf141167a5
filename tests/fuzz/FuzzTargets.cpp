/*
 * Holds the table that ties each target's name to its function, and the helpers the targets share.
 * A runner calls Prepare once, picks a target from the table and passes it bytes; the target
 * writes them under Scratch with WriteFile where it needs a file, and reports a broken rule
 * through Expect, which ends the process.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "app/Application.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzz {

// A name here is also the target's folder name under corpus and crashes.
const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"progress", ProgressFile},
      {"prefs", PreferenceFile},
      {"desktop_settings", DesktopSettingsFile},
      {"scene", SceneFile},
      {"prefab", PrefabFile},
      {"sound", SoundRecipe},
      {"script", Script},
      {"remote_notice", RemoteNotice},
  };
  return targets;
}

// The table is a constant static, so the pointer stays valid for later runs; an unknown name gives
// null.
const Target* FindTarget(const std::string& name) {
  for (const Target& t : Targets()) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

void Expect(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

namespace {

struct ScratchFolder {
  ScratchFolder() {
    // In memory where the system has such a folder: every save syncs to the disk, which on a
    // real disk would slow the data-file targets to a few dozen inputs a second.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    // mkdtemp replaces the six X in place, so pattern holds the real, unique path afterwards.
    std::string pattern = (base / "panselhill-fuzz-XXXXXX").string();
    Expect(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    path = pattern;
  }
  ~ScratchFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& Scratch() {
  static ScratchFolder folder;
  return folder.path;
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  // Creates missing parents, so a target can write to a nested path such as
  // resources/Fuzz/input.json directly.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Expect(bool(out), "cannot write " + file.string());
}

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  app::RegisterEverything();
}

}  // namespace fuzz
