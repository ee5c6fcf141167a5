/*
 * The camera works while VariblesGlobal::Camera01 is 0; the value is read at each entry, so a
 * change takes effect at once.
 */
#include "game/outdoor/Zone1.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void Zone1::Bind(engine::TypeBuilder<Zone1>& t) { BindCameraZone(t); }

bool Zone1::CameraWorks() const { return VariblesGlobal::Camera01 == 0; }

}  // namespace game
