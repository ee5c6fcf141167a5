#include "engine/platform/ExecutableFolder.h"

#include <system_error>

namespace engine {

std::optional<std::filesystem::path> ExecutableFolder() {
  // Linux names the running program's file here, links already followed.
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !self.is_absolute()) return std::nullopt;
  return self.parent_path();
}

}  // namespace engine
