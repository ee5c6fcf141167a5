#pragma once
// A checksum of the world's state after a frame, so a replay can tell the first frame at which
// it no longer plays as recorded. It covers what a drift shows in soon: the scene, the clocks,
// every object (name, tag, active flag, parent, local position, rotation and scale, and which
// of its components are enabled), every class-wide field (the game state), the random source's
// draws and the preference store.
#include <cstdint>
#include <string>

namespace engine {

class World;

uint64_t WorldChecksum(const World& world);
// The checksum as 16 hexadecimal digits, as recordings write it.
std::string ChecksumText(uint64_t checksum);

}  // namespace engine
