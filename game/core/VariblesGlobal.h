#pragma once
// The game state every behaviour reads and writes by name: what the player holds, whether he is
// hidden or seen, this run's door code, repair progress, mode, language, sensitivity and the
// persistent progress values. Class-wide only and never instantiated; it lives for the whole
// process. A level start (GameLoad) clears the fields marked LevelStart; scene loads do not
// touch the rest.
//
// Game code uses the fields directly (`VariblesGlobal::SelectObject = "Axe";`); scripts reach
// them as `VariblesGlobal.FIELD`.
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// What VariblesGlobal::ActionDropDown asks of the hands (MeHuman): both requests put the item
// held until now back into the world.
enum class DropAction : int {
  None = 0,         // nothing to do
  Drop = 1,         // the player (or a catch) drops what he holds
  ItemChanged = 2,  // the held item changed: the old one goes back
};

// Every field of the game state, one line each, declared only here: type, name, value at
// program start, what a level start does with it (Keep, or LevelStart: back to the start
// value), meaning. The fields, the resets, the script binding and the tests all come from it.
#define PANSELHILL_GAME_STATE(X)                                                              \
  X(bool, MouseLookControll, true, Keep)       /* the touch look may turn the view */       \
  X(float, Sensitivity, 0.4f, Keep)            /* touch-look sensitivity (persistent) */   \
  X(float, SpeedKick, 350.0f, Keep)            /* force of an adversary's kick on the view */ \
  X(int, GameMode, 1, Keep)                    /* next level: 0 ghost (unseen), 1 normal */  \
  X(int, Level, 0, Keep)                       /* furthest ending reached (persistent) */   \
  X(std::string, SelectLanguage, "", Keep)     /* chosen language; "" follows the device */ \
  X(DropAction, ActionDropDown, DropAction::None, Keep) /* what the hands must do next */   \
  X(int, Ammo, 0, LevelStart)                  /* stun-gun charges */                        \
  X(int, BankaEnergy, 0, LevelStart)           /* energy-drink cans carried */               \
  X(float, EnergySpeed, 0.0f, LevelStart)      /* extra walking speed of an active drink */  \
  X(float, BankaEnergyTime, 0.0f, Keep)        /* seconds of the active drink still to run */ \
  X(std::string, CODEnumber, "", Keep)         /* digits typed on the keypad so far */       \
  X(std::string, CODEnumberGenerate, "", Keep) /* this run's door code, four digits */       \
  X(std::string, CODEnumberGenerateOpen, "CLOSE", Keep) /* "OPEN" once the code was typed */ \
  X(std::string, SelectObject, "", LevelStart) /* the held item's name; "" empty hand */     \
  X(std::string, SelectObjectOld, "", LevelStart) /* the held item as MeHuman last saw it */ \
  X(int, Wrench, 0, LevelStart)                /* screws removed from the first panel */     \
  X(int, Wrench2, 0, LevelStart)               /* ... the second panel */                    \
  X(int, Wrench3, 0, LevelStart)               /* ... the third screw set */                 \
  X(int, Wrench4, 0, LevelStart)               /* ... the fourth screw set */                \
  X(int, Camera01, 0, Keep)                    /* 1 once the chapter-1 camera cable was cut */ \
  X(std::string, infoboxText, "Test", Keep)    /* what the next info box shows */            \
  X(int, tCanvasBlood, 0, Keep)                /* 1 while the blood overlay shows */         \
  X(int, tCanvasUpDown, 0, Keep)               /* 1 while the player is in the duct */       \
  X(int, PlayerHide, 0, LevelStart)            /* 1 hidden or caught: unseen, cannot act */  \
  X(int, PaSee, 0, Keep)                       /* grandpa remembers seeing the player */     \
  X(int, MaSee, 0, Keep)                       /* grandma remembers seeing the player */     \
  X(int, DogSee, 0, Keep)                      /* the dog remembers seeing the player */     \
  X(int, PartPistol, 0, Keep)                  /* stun-gun parts collected */                \
  X(int, Death, 0, LevelStart)                 /* catches suffered in this level */          \
  X(bool, PositionUP, false, Keep)             /* true standing, false crouching */          \
  X(int, carKoleso, 0, LevelStart)             /* wheels fitted to the escape car */         \
  X(int, carBenzin, 0, LevelStart)             /* fuel poured into the escape car */         \
  X(int, game2_Gvozdi, 0, LevelStart)          /* 1 once the nails were picked up */         \
  X(bool, PauseGame, false, LevelStart)        /* chapter 2's opening flight: all wait */    \
  X(int, game2_OpenDoor, 0, LevelStart)        /* 1 once the chapter-2 power was cut */      \
  X(int, game2_PosGrandPA, 0, LevelStart)      /* 0 the dog follows grandpa; else patrols */ \
  X(int, game2_Final, 0, Keep)                 /* chapter-2 ending: 1 bridge, 0 boat */      \
  X(engine::Vec3, game2_meatCoor, engine::Vec3(0.0f), Keep) /* the meat's chapter-2 spot */ \
  X(int, Achievement1, 0, Keep)                /* escaped by car (persistent) */             \
  X(int, Achievement2, 0, Keep)                /* escaped over the bridge (persistent) */    \
  X(int, Achievement3, 0, Keep)                /* escaped by boat (persistent) */            \
  X(int, Achievement4, 0, Keep)                /* turned on the radio (persistent) */

class VariblesGlobal {
 public:
  VariblesGlobal() = delete;

  // What a level start does with a field.
  enum class AtLevelStart { Keep, LevelStart };

#define PANSELHILL_DECLARE_FIELD(type, name, start, atLevelStart) static inline type name = start;
  PANSELHILL_GAME_STATE(PANSELHILL_DECLARE_FIELD)
#undef PANSELHILL_DECLARE_FIELD

  // Every field as a class field, so scripts and the debugger read and write them by name.
  static void Bind(engine::TypeBuilder<VariblesGlobal>& t);

  // Puts every field back to its program-start value (tests; a process starts this way).
  static void ResetToProgramStart();
  // Puts the fields marked LevelStart back to their program-start values (GameLoad).
  static void ResetForLevelStart();

  // The table as data, for tests and tools: each field's name, program-start value as scripts
  // read it, and whether a level start puts it back.
  struct FieldRow {
    const char* name;
    nlohmann::json start;
    bool clearedAtLevelStart;
  };
  static const std::vector<FieldRow>& Table();
};

}  // namespace game
