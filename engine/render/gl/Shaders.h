#pragma once
// GLSL 3.30 sources of the renderer's programs.
#include <string>

namespace engine::gl::shaders {

// World surfaces: instanced primitives with per-pixel lighting, procedural patterns and fog.
// The texts have no #version line: the Source functions put it in front, with the pattern's
// number and the number of light slots the program loops over. Each object brings its
// lights along as instance attributes (16 attributes and 56 varying components in all, within
// what every OpenGL 3.3 driver offers).
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
std::string WorldVertexSource(int lights);
std::string WorldFragmentSource(int pattern, int lights);
// 3D text labels: a textured quad in the world, unlit, fogged.
extern const char* const kLabelVertex;
extern const char* const kLabelFragment;
// The night sky behind the world: a gradient from horizon to zenith, stars and the moon,
// drawn as one screen-filling triangle at the far plane where nothing else was drawn.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;  // without its #version line and the noise it uses
std::string SkyFragmentSource();
// Debug lines.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// The interface: rectangles, rounded panels, circles, icons and text in screen pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Patterns by number, as the world shader knows them ("" is 0).
int PatternId(const char* name);
constexpr int kPatternCount = 10;
constexpr int kMaxLights = 15;          // lights per frame (slot 15 is a light of no colour)
constexpr int kDarkSlot = 15;
constexpr int kMaxLightsPerObject = 3;  // of those, the strongest on each object

}  // namespace engine::gl::shaders
