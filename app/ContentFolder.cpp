#include "app/ContentFolder.h"

#include "engine/platform/ExecutableFolder.h"

namespace app {

std::filesystem::path ContentBeside(const std::filesystem::path& executableFolder) {
  // The build gives the content's place relative to the executables' (the install folders'
  // layout, "../share/panselhill" by default).
  return (executableFolder / PANSELHILL_CONTENT_FROM_BINDIR).lexically_normal();
}

std::optional<std::filesystem::path> DefaultContentFolder() {
  std::optional<std::filesystem::path> folder = engine::ExecutableFolder();
  if (!folder) return std::nullopt;
  return ContentBeside(*folder);
}

}  // namespace app
