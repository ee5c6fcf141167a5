#pragma once
// Reading JSON text that comes from outside the program: content files, the player's data
// files, web replies. nlohmann's parser itself is not recursive, but copying, comparing,
// printing and freeing a document are, so a file nested a few thousand levels deep would
// overflow the stack long after it "parsed". Text is therefore checked first, without building
// anything: syntax, a raw NUL byte, numbers too large for a double (1e400) and nesting deeper
// than a limit are all reported as one readable reason, never as an exception.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Arrays and objects inside each other. The game's own files nest about a dozen deep.
inline constexpr int kMaxJsonDepth = 128;

// Why `text` is not JSON the game takes in, or an empty string when it is. `allowComments`
// accepts // and /* */ comments (content files).
std::string CheckJsonText(std::string_view text, bool allowComments = false,
                          int maxDepth = kMaxJsonDepth);

// Parses `text` into `out` (nlohmann::json or nlohmann::ordered_json) after CheckJsonText.
// False with `error` set when the text is refused; `out` is then left as it was.
template <class Json>
bool ParseJsonText(std::string_view text, Json& out, std::string& error,
                   bool allowComments = false, int maxDepth = kMaxJsonDepth) {
  error = CheckJsonText(text, allowComments, maxDepth);
  if (!error.empty()) return false;
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false, allowComments);
  if (parsed.is_discarded()) return error = "not valid JSON", false;
  out = std::move(parsed);
  return true;
}

}  // namespace engine
