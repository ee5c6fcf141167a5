// The remote notice's two documents as they come from the server: any bytes at all. Either
// nothing is taken, or what is taken is the document's own text members.
#include "engine/core/JsonText.h"
#include "engine/platform/AppServices.h"
#include "game/menus/SendManagerData.h"
#include "tests/fuzz/FuzzTargets.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace fuzz {

void RemoteNotice(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::optional<game::SendManagerData> read = game::ParseSendManagerData(body);
  nlohmann::json document;
  std::string problem;
  bool object = engine::ParseJsonText(body, document, problem) && document.is_object();
  Expect(read.has_value() == object, "a document taken or refused wrongly");
  if (!read) return;
  auto member = [&](const char* key) {
    auto it = document.find(key);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  Expect(read->value == member("value") && read->buttonLink == member("buttonLink"), "a member read wrongly");
  // The link the notice's button would open: only web addresses are ever accepted.
  if (engine::AppServices::IsOpenableUrl(read->buttonLink)) {
    std::string scheme = read->buttonLink.substr(0, read->buttonLink.find(':'));
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    Expect(scheme == "http" || scheme == "https", "a link that is not a web address would open");
    for (char c : read->buttonLink) Expect(static_cast<unsigned char>(c) > 0x20, "a link with spaces or controls would open");
  }
}

}  // namespace fuzz
