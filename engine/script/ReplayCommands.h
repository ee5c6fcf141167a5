#pragma once
// The commands a recording is written in (docs/scripting.md), usable by hand-written scripts
// too:
//   seed N | screen W H | language NAME | data PATH "TEXT" | outside SOURCE VALUE
//   start SCENE [CHECKSUM]
//   pointer down|move|up ID X Y | gamepad stick X Y | gamepad look DX DY
//   frame SECONDS [CHECKSUM]
// Pointer positions are on the 1920×1080 reference canvas (origin bottom left) and scaled to the
// game's screen, so a script reads the same whatever the window's size.
#include "engine/math/Math.h"

namespace engine {

inline constexpr float kReferenceWidth = 1920.0f;
inline constexpr float kReferenceHeight = 1080.0f;

// Screen pixels to the reference canvas and back, for a screen of `width` × `height`. The
// conversion runs in double precision, so a float pixel position comes back exactly.
double ToReferenceX(float x, int width);
double ToReferenceY(float y, int height);
Vec2 FromReference(double x, double y, int width, int height);

class ScriptLibrary;

void RegisterReplayCommands(ScriptLibrary& library);

}  // namespace engine
