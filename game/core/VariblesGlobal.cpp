/*
 * Expands the header's one field table into the script binding, the two resets and a list of rows.
 * A field added to that table therefore reaches all of them without an edit here. Each function
 * defines its own row macro and undefines it straight after use.
 */
#include "game/core/VariblesGlobal.h"

#include "engine/content/TypeRegistry.h"

#include <utility>

namespace engine {

template <>
struct EnumNames<game::DropAction> {
  static constexpr std::pair<game::DropAction, const char*> values[] = {
      {game::DropAction::None, "None"},
      {game::DropAction::Drop, "Drop"},
      {game::DropAction::ItemChanged, "ItemChanged"},
  };
};

// Must come before Table(), which uses this codec to write the start value of ActionDropDown.
template <>
struct FieldCodec<game::DropAction> : EnumCodec<game::DropAction> {};

}  // namespace engine

namespace game {

namespace {
constexpr bool ClearedAt(VariblesGlobal::AtLevelStart when) {
  return when == VariblesGlobal::AtLevelStart::LevelStart;
}
}  // namespace

void VariblesGlobal::Bind(engine::TypeBuilder<VariblesGlobal>& t) {
#define PANSELHILL_BIND_FIELD(type, name, start, atLevelStart) t.ClassField(#name, &VariblesGlobal::name);
  PANSELHILL_GAME_STATE(PANSELHILL_BIND_FIELD)
#undef PANSELHILL_BIND_FIELD
}

void VariblesGlobal::ResetToProgramStart() {
#define PANSELHILL_RESET_FIELD(type, name, start, atLevelStart) name = type(start);
  PANSELHILL_GAME_STATE(PANSELHILL_RESET_FIELD)
#undef PANSELHILL_RESET_FIELD
}

void VariblesGlobal::ResetForLevelStart() {
// The table's Keep or LevelStart word becomes an enum constant, so the choice is made at compile
// time: Ammo goes back to 0, Level gets no assignment.
#define PANSELHILL_RESET_FIELD(type, name, start, atLevelStart) \
  if constexpr (ClearedAt(AtLevelStart::atLevelStart)) name = type(start);
  PANSELHILL_GAME_STATE(PANSELHILL_RESET_FIELD)
#undef PANSELHILL_RESET_FIELD
}

const std::vector<VariblesGlobal::FieldRow>& VariblesGlobal::Table() {
#define PANSELHILL_FIELD_ROW(type, name, start, atLevelStart) \
  {#name, engine::FieldCodec<type>::Write(type(start)), ClearedAt(AtLevelStart::atLevelStart)},
  static const std::vector<FieldRow> rows = {PANSELHILL_GAME_STATE(PANSELHILL_FIELD_ROW)};
#undef PANSELHILL_FIELD_ROW
  return rows;
}

}  // namespace game
