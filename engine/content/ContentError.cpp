/*
 * Puts a problem into one line without its empty parts; CheckContent tells duplicates by this
 * text.
 */
#include "engine/content/ContentError.h"

namespace engine {

std::string ContentError::ToString() const {
  std::string s = file.empty() ? std::string("(content)") : file;
  if (!object.empty()) s += ": object \"" + object + "\"";
  if (!key.empty()) s += ": key \"" + key + "\"";
  s += ": " + message;
  return s;
}

}  // namespace engine
