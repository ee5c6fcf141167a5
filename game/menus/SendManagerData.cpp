#include "game/menus/SendManagerData.h"

#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<SendManagerData> ParseSendManagerData(std::string_view body) {
  // JSON text never holds a raw NUL; the parser would take one as the end of the input.
  if (body.find('\0') != std::string_view::npos) return std::nullopt;
  nlohmann::json document;
  std::string problem;
  if (!engine::ParseJsonText(body, document, problem) || !document.is_object()) return std::nullopt;
  SendManagerData data;
  auto text = [&document](const char* key, std::string& out) {
    auto it = document.find(key);
    if (it != document.end() && it->is_string()) out = it->get<std::string>();
  };
  text("value", data.value);
  text("buttonLink", data.buttonLink);
  return data;
}

}  // namespace game
