#pragma once
// The fuzz targets: each takes one input (bytes as a file of its kind, or a script) through the
// real code that reads such files and checks what must hold afterwards. A fault is a crash,
// a sanitizer report or a failed Expect, which aborts with the reason.
//
// libFuzzer runs them (the fuzz preset, scripts/fuzz); the test suite replays every seed in
// tests/fuzz/corpus/<name>/ and every past crash in tests/fuzz/crashes/<name>/ through them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

using Run = void (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  Run run;
};

// Every target, in one list.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// Aborts with `what` when `ok` is false.
void Expect(bool ok, const std::string& what);

// A folder of this process's own for the files a target writes (made once, removed at exit).
const std::filesystem::path& Scratch();
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);

// Registers the engine and game types (once).
void Prepare();

// The targets.
void ProgressFile(const uint8_t* data, size_t size);
void PreferenceFile(const uint8_t* data, size_t size);
void DesktopSettingsFile(const uint8_t* data, size_t size);
void SceneFile(const uint8_t* data, size_t size);
void PrefabFile(const uint8_t* data, size_t size);
void SoundRecipe(const uint8_t* data, size_t size);
void Script(const uint8_t* data, size_t size);
void RemoteNotice(const uint8_t* data, size_t size);

}  // namespace fuzz
