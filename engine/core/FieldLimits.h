#pragma once
// The values a number field accepts and its unit, declared beside the field:
//   t.Field("mass", &Rigidbody::mass, {.min = 0.0001, .unit = "kg"})
//    .Field("Angle", &Door::Angle, {.min = -360, .max = 360, .unit = "degrees"});
// A value outside is a content error naming the file, the object and the key, and the field
// keeps its default.
#include <limits>
#include <string>

namespace engine {

struct FieldLimits {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  const char* unit = "";  // "m", "s", "degrees", "kg", ...: named in the error

  // True when `value` is a finite number within the limits; otherwise false with `error`
  // ("400 is outside 0..360 degrees", "-2 is below 0.0001 kg", "nan is not a number").
  bool Check(double value, std::string& error) const;
};

// A number as a content file would write it: "0.5", "12", "1e+06".
std::string FormatNumber(double value);

}  // namespace engine
