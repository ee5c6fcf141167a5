#pragma once
#include <filesystem>
#include <optional>

namespace engine {

// The folder that holds the running executable, with symbolic links resolved, so files laid
// out beside the program are found wherever it was started from and whatever the working
// folder is. nullopt when the system does not say (no /proc).
std::optional<std::filesystem::path> ExecutableFolder();

}  // namespace engine
