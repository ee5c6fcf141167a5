/*
 * Holds the lock wish in one process-wide flag that starts out free.
 */
#include "engine/input/Cursor.h"

namespace engine {

namespace {
bool locked = false;
}  // namespace

void Cursor::SetLocked(bool value) { locked = value; }
bool Cursor::Locked() { return locked; }
void Cursor::Reset() { locked = false; }

}  // namespace engine
