#include "engine/core/JsonText.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Walks the text as parse events, counting how deep it goes; builds nothing.
class DepthCheck {
 public:
  explicit DepthCheck(int maxDepth) : maxDepth(maxDepth) {}

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool key(json::string_t&) { return true; }
  bool start_object(std::size_t) { return Enter(); }
  bool start_array(std::size_t) { return Enter(); }
  bool end_object() { return Leave(); }
  bool end_array() { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    problem = e.what();
    return false;
  }

  std::string problem;

 private:
  bool Enter() {
    if (++depth <= maxDepth) return true;
    problem = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  bool Leave() {
    --depth;
    return true;
  }

  int maxDepth;
  int depth = 0;
};

}  // namespace

std::string CheckJsonText(std::string_view text, bool allowComments, int maxDepth) {
  // JSON never holds a raw NUL, and the parser would take one for the end of the text, so that
  // "{}" followed by a NUL and anything at all would pass for an object.
  if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return "a NUL byte at offset " + std::to_string(nul);
  }
  DepthCheck check(maxDepth);
  try {
    if (json::sax_parse(text, &check, json::input_format_t::json, /*strict=*/true, allowComments)) {
      return {};
    }
  } catch (const json::exception& e) {
    return e.what();
  }
  return check.problem.empty() ? "not valid JSON" : check.problem;
}

}  // namespace engine
