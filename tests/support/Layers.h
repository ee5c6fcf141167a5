#pragma once
// The layers of the code and the check that no include runs up them:
//   math <- core <- {content, platform, input} <- {physics, nav, render, ui, audio, anim,
//   terrain} <- script <- game <- app
// A file may include its own module and the layers below; beside it only the pairs listed in
// Layers.cpp (render draws the interface, the pointer casts from the camera, ...).
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// One line per include of engine/, game/ and app/ sources under `root` that runs up a layer
// or sideways outside the listed pairs: "engine/core/X.h: includes engine/ui/Y.h (core may not
// include ui)". Empty when the layering holds.
std::vector<std::string> IncludesRunningUp(const std::filesystem::path& root);

}  // namespace testing_support
