#pragma once

namespace engine {

// Registers every engine component type with the process-wide registry. One explicit list,
// so no type can be dropped by the linker.
void RegisterEngineTypes();

}  // namespace engine
