#include "game/core/SaveLoadG.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStorage.h"
#include "game/core/VariblesGlobal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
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

enum class FileState { Missing, Empty, Parsed, Damaged };

// Reads and parses the progress file into `out` (an object when Parsed).
FileState ReadProgress(ordered_json& out) {
  std::optional<std::string> text = engine::Saves().Read(SaveLoadG::kRoot);
  if (!text) return FileState::Missing;
  if (text->empty()) return FileState::Empty;
  out = ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded() || !out.is_object()) return FileState::Damaged;
  return FileState::Parsed;
}

// A damaged file would otherwise block every later save and lose all progress made from now
// on: keep it aside for inspection (replacing an older one) and start a fresh file.
void SetDamagedFileAside() {
  engine::Log::Warning("progress file is not a JSON object; kept as save.txt.json.bad, starting over");
  engine::Saves().MoveAside(SaveLoadG::kRoot);
}

// The shortest text that reads back as the same 32-bit float (0.4f is "0.4", 1.0f is "1").
std::string FloatText(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

// The stored value read the way it was written: its JSON text parsed as a number. A string
// ("\"3\""), a fraction where an integer is expected ("1.5") or anything else does not parse.
template <class Number>
std::optional<Number> ParseNumber(const ordered_json& value) {
  std::string text = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  Number n{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

template <class Number>
std::optional<Number> ReadMember(const ordered_json& file, const char* key) {
  auto it = file.find(key);
  if (it == file.end()) return std::nullopt;
  return ParseNumber<Number>(*it);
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
  ordered_json file = ordered_json::object();
  switch (ReadProgress(file)) {
    case FileState::Parsed:
      break;
    case FileState::Damaged:
      SetDamagedFileAside();
      [[fallthrough]];
    case FileState::Missing:
    case FileState::Empty:
      file = ordered_json::object();
      break;
  }
  // Each of the six is taken out and written after whatever else the file holds.
  file.erase(kSensitivity);
  for (const IntMember& m : IntMembers()) file.erase(m.key);
  // The storage writes atomically (temporary file, then rename): a crash mid-save leaves the
  // old progress, never a cut-off file. A failed write keeps the values in memory only.
  engine::Saves().Write(kRoot, SerialiseProgress(file));
}

void SaveLoadG::LoadData() {
  ordered_json file;
  switch (ReadProgress(file)) {
    case FileState::Parsed:
      break;
    case FileState::Damaged:
      SetDamagedFileAside();  // the next save writes a fresh file
      return;
    case FileState::Missing:
    case FileState::Empty:
      return;
  }

  auto sensitivity = ReadMember<float>(file, kSensitivity);
  if (!sensitivity) return;
  VariblesGlobal::Sensitivity = *sensitivity;
  for (const IntMember& m : IntMembers()) {
    auto value = ReadMember<int>(file, m.key);
    if (!value) return;
    // Progress is only ever raised: memory can be ahead of the file when an earlier write
    // failed, and loading that older file must not take the progress back.
    *m.field = std::max(*m.field, *value);
  }
  SaveData();
}

}  // namespace game
