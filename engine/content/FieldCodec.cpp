/*
 * Reads numbers and colours from JSON with range checks, so that a value which does not fit is
 * refused instead of being cut or wrapped. The list reader builds on JsonToFloat, and the colour
 * reader on the list reader.
 */
#include "engine/content/FieldCodec.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Whole floats count as integers: 3.0 gives 3, while 3.5 is refused. out is untouched on failure.
bool JsonToInt(const nlohmann::json& j, int& out) {
  // Must come first: unsigned values also answer true to is_number_integer, and a huge one would
  // turn negative as int64.
  if (j.is_number_unsigned()) {
    auto n = j.get<std::uint64_t>();
    if (n > std::uint64_t(std::numeric_limits<int>::max())) return false;
    out = int(n);
    return true;
  }
  if (j.is_number_integer()) {
    auto n = j.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = int(n);
    return true;
  }
  if (!j.is_number_float()) return false;
  double d = j.get<double>();
  // Compared as doubles before converting: the conversion of an out-of-range value is undefined.
  if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())) ||
      std::floor(d) != d) {
    return false;
  }
  out = int(d);
  return true;
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

// out needs room for maxCount values. If an item fails, those before it are already written, but
// count is not set.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount,
                size_t& count, std::string& err) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    err = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                               : "expected a list of " + std::to_string(minCount) + " to " +
                                     std::to_string(maxCount) + " numbers";
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      err = "item " + std::to_string(i) + " is not a number";
      return false;
    }
    if (!JsonToFloat(j[i], out[i])) {
      err = "item " + std::to_string(i) + " is out of a float's range";
      return false;
    }
  }
  count = j.size();
  return true;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool FieldCodec<Color>::ReadPlain(const nlohmann::json& j, Color& v, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      // Length 7 or 9 means whole pairs after the '#', so s[i + 1] stays in range. "#ff8000" gives
      // 255/255, 128/255 and 0, and alpha keeps its 1.
      for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return err = "bad colour \"" + s + "\"", false;
        c[k] = float(hi * 16 + lo) / 255.0f;
      }
      v = {c[0], c[1], c[2], c[3]};
      return true;
    }
    return err = "expected a colour as [r, g, b(, a)] or \"#rrggbb\"", false;
  }
  float f[4] = {1, 1, 1, 1};
  size_t n = 0;
  if (!ReadFloats(j, f, 3, 4, n, err)) return false;
  // List values are taken as they are, without limiting them to 0 to 1.
  v = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
  return true;
}

}  // namespace engine
