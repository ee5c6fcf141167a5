/*
 * Formats numbers for messages and checks a value against bounds that may each be open.
 */
#include "engine/core/FieldLimits.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string FormatNumber(double value) {
  // Six significant digits fit easily; 1234567 becomes "1.23457e+06".
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

bool FieldLimits::Check(double value, std::string& error) const {
  std::string unitText = *unit ? std::string(" ") + unit : "";
  // Tested first, since an infinite value would pass an open bound.
  if (!std::isfinite(value)) return error = FormatNumber(value) + " is not a number", false;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (value >= min && value <= max) return true;
  // A range is printed only when both ends are finite; otherwise the message names the one bound
  // that was crossed.
  if (min > -kInf && max < kInf) {
    error = FormatNumber(value) + " is outside " + FormatNumber(min) + ".." + FormatNumber(max) + unitText;
  } else if (value < min) {
    error = FormatNumber(value) + " is below " + FormatNumber(min) + unitText;
  } else {
    error = FormatNumber(value) + " is above " + FormatNumber(max) + unitText;
  }
  return false;
}

}  // namespace engine
