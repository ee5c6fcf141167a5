#pragma once
// The record both remote-notice documents are read into. Each document is one JSON object;
// "value" and "buttonLink" are taken when they are texts, anything else in it is ignored, and a
// member that is missing (or not a text) stays empty.
//
//   {"value": "yes"}                           the switch: "yes" shows the notice
//   {"buttonLink": "https://example.org/news"} the link the notice's button opens
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct SendManagerData {
  std::string value;
  std::string buttonLink;
};

// Reads a document as it came from the server: any bytes at all. Nothing when it is not a
// JSON object (not JSON, a list, a bare text, cut off, ...). Never throws.
std::optional<SendManagerData> ParseSendManagerData(std::string_view body);

}  // namespace game
