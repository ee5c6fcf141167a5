#pragma once

namespace game {

// Registers every behaviour of the game with the engine's type registry: one explicit list.
void RegisterGameTypes();

}  // namespace game
