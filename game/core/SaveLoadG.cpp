#include "game/core/SaveLoadG.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStorage.h"
#include "game/core/VariblesGlobal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace game {

namespace {

using ordered_json = nlohmann::ordered_json;

constexpr const char* kSensitivity = "Sensitivity";
// The integer members, in the order they are written and read.
struct IntMember {
  const char* key;
  int* field;
};
const std::array<IntMember, 5>& IntMembers() {
  static const std::array<IntMember, 5> members = {{
      {"Level", &VariblesGlobal::Level},
      {"Achievement1", &VariblesGlobal::Achievement1},
      {"Achievement2", &VariblesGlobal::Achievement2},
      {"Achievement3", &VariblesGlobal::Achievement3},
      {"Achievement4", &VariblesGlobal::Achievement4},
  }};
  return members;
}

enum class FileState { Missing, Empty, Parsed, Damaged, Unreadable };

struct ProgressFile {
  FileState state = FileState::Missing;
  std::string text;     // as read, when Parsed
  ordered_json json;    // an object, when Parsed
  std::string problem;  // why, when Damaged or Unreadable
};

ProgressFile ReadProgress() {
  ProgressFile file;
  engine::FileRead read = engine::Saves().Read(SaveLoadG::kRoot);
  switch (read.status) {
    case engine::FileRead::Status::Missing: return file;
    case engine::FileRead::Status::Unreadable:
      file.state = FileState::Unreadable;
      file.problem = read.error;
      return file;
    case engine::FileRead::Status::TooLarge:
      file.state = FileState::Damaged;
      file.problem = read.error;
      return file;
    case engine::FileRead::Status::Ok: break;
  }
  if (read.text.empty()) {
    file.state = FileState::Empty;
    return file;
  }
  if (!engine::ParseJsonText(read.text, file.json, file.problem)) {
    file.state = FileState::Damaged;
  } else if (!file.json.is_object()) {
    file.state = FileState::Damaged;
    file.problem = "not a JSON object";
  } else {
    file.state = FileState::Parsed;
    file.text = std::move(read.text);
  }
  return file;
}

// A damaged file would otherwise block every later save and lose all progress made from now
// on: keep it aside for inspection (replacing an older one) so the next save starts a fresh
// file. False when it could not be moved; it must then not be written over either.
bool SetDamagedFileAside(const ProgressFile& file) {
  engine::Log::Warning("progress file is damaged (" + file.problem + ")");
  if (!engine::Saves().MoveAside(SaveLoadG::kRoot)) {
    engine::Log::Warning("progress file left as it is; progress is kept in memory only");
    return false;
  }
  return true;
}

// The shortest text that reads back as the same 32-bit float (0.4f is "0.4", 1.0f is "1").
std::string FloatText(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

// The stored value read the way it was written: its JSON text parsed as a number. A string
// ("\"3\""), a fraction where an integer is expected ("1.5"), a number out of range
// (2147483648, 1e39 for a float) or anything else does not parse.
template <class Number>
std::optional<Number> ParseNumber(const ordered_json& value) {
  std::string text = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  Number n{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::optional<float> ParseSensitivity(const ordered_json& value) {
  std::optional<float> n = ParseNumber<float>(value);
  if (n && (!std::isfinite(*n) || *n <= 0.0f)) return std::nullopt;  // no look at all
  return n;
}

// Whether one of the six members holds a value the game cannot use.
bool HasUnusableMember(const ordered_json& file) {
  if (auto it = file.find(kSensitivity); it != file.end() && !ParseSensitivity(*it)) return true;
  for (const IntMember& m : IntMembers()) {
    if (auto it = file.find(m.key); it != file.end() && !ParseNumber<int>(*it)) return true;
  }
  return false;
}

void LogSkipped(const char* key, const ordered_json& value) {
  std::string text = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  engine::Log::Warning(std::string("progress file: \"") + key + "\" is " + text +
                       ", which the game cannot use; skipped");
}

std::string SerialiseProgress(const ordered_json& unknownMembers) {
  std::string out = "{";
  auto member = [&out](std::string_view key, const std::string& valueText) {
    if (out.size() > 1) out += ',';
    out += ordered_json(key).dump();
    out += ':';
    out += valueText;
  };
  for (const auto& [key, value] : unknownMembers.items()) {
    member(key, value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
  }
  member(kSensitivity, FloatText(VariblesGlobal::Sensitivity));
  for (const IntMember& m : IntMembers()) member(m.key, std::to_string(*m.field));
  out += '}';
  return out;
}

}  // namespace

void SaveLoadG::Bind(engine::TypeBuilder<SaveLoadG>&) {}

void SaveLoadG::Start() {
  if (engine::Saves().Exists(kRoot)) {
    LoadData();
  } else {
    SaveData();
  }
}

void SaveLoadG::SaveData() {
  ProgressFile file = ReadProgress();
  switch (file.state) {
    case FileState::Parsed:
      // A member the load had to skip is lost once the file is rewritten: keep the file as it
      // was, so nothing the player had is gone for good.
      if (HasUnusableMember(file.json) && !engine::Saves().KeepCopyAside(kRoot, file.text)) return;
      break;
    case FileState::Unreadable:
      // It may still hold progress this run could not read; writing would replace it.
      engine::Log::Warning("progress file cannot be read (" + file.problem + "); not saving over it");
      return;
    case FileState::Damaged:
      if (!SetDamagedFileAside(file)) return;
      [[fallthrough]];
    case FileState::Missing:
    case FileState::Empty:
      file.json = ordered_json::object();
      break;
  }
  // Each of the six is taken out and written after whatever else the file holds.
  file.json.erase(kSensitivity);
  for (const IntMember& m : IntMembers()) file.json.erase(m.key);
  // The storage writes atomically (temporary file, then rename): a crash mid-save leaves the
  // old progress, never a cut-off file. A failed write keeps the values in memory only.
  engine::Saves().Write(kRoot, SerialiseProgress(file.json));
}

void SaveLoadG::LoadData() {
  ProgressFile file = ReadProgress();
  switch (file.state) {
    case FileState::Parsed:
      break;
    case FileState::Damaged:
      SetDamagedFileAside(file);  // the next save writes a fresh file
      return;
    case FileState::Unreadable:
    case FileState::Missing:
    case FileState::Empty:
      return;
  }

  // A missing member stops the load there, without the save. A member of the wrong type or
  // with an impossible value is skipped (it keeps its value in memory) and the rest still
  // load, so one bad value cannot cost the achievements after it.
  auto sensitivity = file.json.find(kSensitivity);
  if (sensitivity == file.json.end()) return;
  if (auto value = ParseSensitivity(*sensitivity)) {
    VariblesGlobal::Sensitivity = *value;
  } else {
    LogSkipped(kSensitivity, *sensitivity);
  }
  for (const IntMember& m : IntMembers()) {
    auto member = file.json.find(m.key);
    if (member == file.json.end()) return;
    auto value = ParseNumber<int>(*member);
    if (!value) {
      LogSkipped(m.key, *member);
      continue;
    }
    // Progress is only ever raised, so loading keeps the larger of memory and the file: memory
    // is ahead of the file when an earlier save of this run failed (disk full, say), and
    // loading that older file in the next scene must not take the escape back; the re-save
    // below then writes what the failed save could not.
    *m.field = std::max(*m.field, *value);
  }
  SaveData();
}

}  // namespace game
