#pragma once
// The game's own invariants for monkey runs of the headless runner (engine/script/Monkey.h).

namespace game {

// Registers them with the monkey (once per process; idempotent).
void RegisterGameInvariants();

}  // namespace game
