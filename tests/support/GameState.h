#pragma once
// Helpers for tests over the game state's table (VariblesGlobal::Table).
#include <nlohmann/json.hpp>

namespace testing_support {

// A value of the same kind as `value` that differs from it, as a script would write it: true
// for false, a number two up (or twice a fraction, which a float holds exactly), a text with
// one more letter, each part of a vector one up.
inline nlohmann::json OtherValue(const nlohmann::json& value) {
  if (value.is_boolean()) return !value.get<bool>();
  if (value.is_number_integer()) return value.get<long long>() + 2;
  if (value.is_number_float()) return value.get<double>() == 0.0 ? 1.5 : value.get<double>() * 2.0;
  if (value.is_string()) return value.get<std::string>() + "x";
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& part : value) out.push_back(part.get<double>() + 1.0);
    return out;
  }
  return value;
}

}  // namespace testing_support
