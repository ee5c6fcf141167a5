/*
 * Adds only the binding; CameraWorks is always true, so HumanPa::CameraPosition alone decides.
 */
#include "game/outdoor/Zone2.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void Zone2::Bind(engine::TypeBuilder<Zone2>& t) { BindCameraZone(t); }

}  // namespace game
