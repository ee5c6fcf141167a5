#pragma once
#include <string>
#include <vector>

namespace engine {

// A problem in a content file, naming the file, the object (a path of names) and the key.
struct ContentError {
  std::string file;
  std::string object;
  std::string key;
  std::string message;
  std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine
