/*
 * Holds the menu labels in one table for the whole process, filled from one JSON file per
 * language. Fill empties the table and lays the chosen language over English, and Find then reads
 * from the result.
 */
#include "game/core/MenuTexts.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"

#include <map>

namespace game {

namespace {

struct Table {
  // The transparent comparison lets Find search with a string_view without building a std::string.
  std::map<std::string, std::string, std::less<>> labels;
  int generation = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

// Writes the labels of "text/menu/<language>.json" over the table.
void ApplyFile(engine::Content& content, const std::string& language) {
  const std::string file = "text/menu/" + language + ".json";
  engine::ContentErrors errors;
  const nlohmann::json* labels = content.ReadJson(file, errors);
  if (labels && !labels->is_object()) {
    errors.push_back({file, "", "", "expected an object of labels by name"});
    labels = nullptr;
  }
  if (labels) {
    for (const auto& [name, text] : labels->items()) {
      // Only the start of the name is tested: "//note" is skipped as a remark, "a//b" is a label.
      if (name.rfind("//", 0) == 0) continue;
      if (!text.is_string()) {
        errors.push_back({file, "", name, "expected a string"});
        continue;
      }
      TheTable().labels[name] = text.get<std::string>();
    }
  }
  for (const engine::ContentError& e : errors) {
    engine::Log::Once(engine::LogLevel::Error, "content:" + e.ToString(), e.ToString());
  }
}

}  // namespace

void MenuTexts::Fill(engine::Content& content, const std::string& language) {
  Table& table = TheTable();
  table.labels.clear();
  ApplyFile(content, "English");
  if (language != "English") ApplyFile(content, language);
  ++table.generation;
}

// The pointer leads into the table, so the next Fill or Clear makes it invalid; look the label up
// again when Generation changes.
const std::string* MenuTexts::Find(std::string_view name) {
  const auto& labels = TheTable().labels;
  auto it = labels.find(name);
  return it == labels.end() ? nullptr : &it->second;
}

int MenuTexts::Generation() { return TheTable().generation; }

void MenuTexts::Clear() {
  TheTable().labels.clear();
  ++TheTable().generation;
}

}  // namespace game
