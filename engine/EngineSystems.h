#pragma once

namespace engine {

class World;

// Adds the engine systems every run needs, display or not (physics, navigation, input,
// UI events, animation, audio bookkeeping), in frame order.
void InstallEngineSystems(World& world);

}  // namespace engine
