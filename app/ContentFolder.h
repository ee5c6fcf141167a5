#pragma once
#include <filesystem>
#include <optional>

namespace app {

// Where the game's content is when no --content is given: in the folder an install puts it,
// seen from the executable's own folder (<prefix>/share/panselhill beside
// <prefix>/bin/panselhill). The build tree is laid out the same way (its share/panselhill
// links to the source tree's content/), so a program run from a build finds it too, from any
// working folder and without options.
std::filesystem::path ContentBeside(const std::filesystem::path& executableFolder);

// ContentBeside() the running executable; nullopt when the system does not say where that is.
std::optional<std::filesystem::path> DefaultContentFolder();

}  // namespace app
