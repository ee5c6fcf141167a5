// The drawing tests build only the sources under gpu/ folders; they share the test worlds of
// tests/support, compiled in here for this program.
#include "tests/support/Probes.cpp"
#include "tests/support/TestWorld.cpp"
#include "tests/support/ScriptPlay.cpp"
