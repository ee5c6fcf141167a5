/*
 * Ties a menu scope's three content fields to the members they fill.
 */
#include "engine/ui/MenuScope.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void MenuScope::Bind(TypeBuilder<MenuScope>& t) { t.Field("cancel", &MenuScope::cancel).Field("first", &MenuScope::first).Field("overPlay", &MenuScope::overPlay); }

}  // namespace engine
