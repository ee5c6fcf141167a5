#pragma once
// The content check (`panselhill --check-content`): loads every scene and builds every
// resource in a world, and proves from the types' declared lookups that each scene holds the
// objects, tags and resources its behaviours need.
#include "engine/content/ContentError.h"

namespace engine {

class World;

// Every problem found, each once: the build list's, each scene's and resource's load errors
// (the navmesh settings' too), and each declared lookup that the scene cannot satisfy. The
// world must have its content and engine systems; it is left holding the last scene.
ContentErrors CheckContent(World& world);

}  // namespace engine
