#pragma once
// The game state every behaviour reads and writes by name: what the player holds, whether he is
// hidden or seen, this run's door code, repair progress, mode, language, sensitivity and the
// persistent progress values. Class-wide only and never instantiated; it lives for the whole
// process and scene loads do not touch it.
//
// Game code uses the fields directly (`VariblesGlobal::SelectObject = "Axe";`); scripts reach
// them as `VariblesGlobal.FIELD`.
#include "engine/math/Math.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

// Every field of VariblesGlobal with its value at program start, declared once; the public
// names of VariblesGlobal refer into one record of these, so a reset is a plain assignment.
struct VariblesGlobalValues {
  bool MouseLookControll = true;   // the touch look may turn the view
  float Sensitivity = 0.4f;        // touch-look sensitivity (persistent)
  float SpeedKick = 350.0f;        // force of an adversary's kick on the player's camera
  int GameMode = 1;                // next level's mode: 0 ghost (nobody sees the player), 1 normal
  int Level = 0;                   // furthest ending reached, only raised (persistent)
  std::string SelectLanguage;      // chosen interface language; "" follows the device
  int ActionDropDown = 0;          // 0 none, 1 drop requested, 2 held item changed
  int Ammo = 0;                    // stun-gun charges
  int BankaEnergy = 0;             // energy-drink cans carried
  float EnergySpeed = 0.0f;        // extra walking speed of an active drink
  float BankaEnergyTime = 0.0f;    // seconds of the active drink still to run
  std::string CODEnumber;          // digits typed on the keypad so far
  std::string CODEnumberGenerate;  // this run's door code, four digits
  std::string CODEnumberGenerateOpen = "CLOSE";  // "OPEN" once the code was entered
  std::string SelectObject;        // name of the held item; "" for an empty hand
  std::string SelectObjectOld;     // the held item as the interaction controller last saw it
  int Wrench = 0;                  // screws removed from the first screwed panel
  int Wrench2 = 0;                 // ... the second panel
  int Wrench3 = 0;                 // ... the third screw set
  int Wrench4 = 0;                 // ... the fourth screw set
  int Camera01 = 0;                // 1 once the chapter-1 camera cable was cut
  std::string infoboxText = "Test";  // what the next info box shows
  int tCanvasBlood = 0;            // 1 while the blood overlay shows
  int tCanvasUpDown = 0;           // 1 while the player is in the ventilation duct
  int PlayerHide = 0;              // 1 while hidden or caught: nobody sees him, he cannot act
  int PaSee = 0;                   // grandpa remembers seeing the player
  int MaSee = 0;                   // grandma remembers seeing the player
  int DogSee = 0;                  // the dog remembers seeing the player
  int PartPistol = 0;              // stun-gun parts collected
  int Death = 0;                   // catches suffered in this level
  bool PositionUP = false;         // true standing, false crouching
  int carKoleso = 0;               // wheels fitted to the escape car
  int carBenzin = 0;               // fuel poured into the escape car
  int game2_Gvozdi = 0;            // 1 once the nails were picked up
  bool PauseGame = false;          // the chapter-2 opening flight runs; adversaries wait
  int game2_OpenDoor = 0;          // 1 once the chapter-2 power was cut
  int game2_PosGrandPA = 0;        // 0: the dog follows grandpa; else it patrols alone
  int game2_Final = 0;             // chapter-2 ending: 1 bridge, 0 boat
  engine::Vec3 game2_meatCoor{0, 0, 0};  // where the meat lies when chapter 2 starts
  int Achievement1 = 0;            // escaped by car (persistent)
  int Achievement2 = 0;            // escaped over the bridge (persistent)
  int Achievement3 = 0;            // escaped by boat (persistent)
  int Achievement4 = 0;            // turned on the radio (persistent)
};

class VariblesGlobal {
  static inline VariblesGlobalValues values;

 public:
  VariblesGlobal() = delete;

  static constinit inline bool& MouseLookControll = values.MouseLookControll;
  static constinit inline float& Sensitivity = values.Sensitivity;
  static constinit inline float& SpeedKick = values.SpeedKick;
  static constinit inline int& GameMode = values.GameMode;
  static constinit inline int& Level = values.Level;
  static constinit inline std::string& SelectLanguage = values.SelectLanguage;
  static constinit inline int& ActionDropDown = values.ActionDropDown;
  static constinit inline int& Ammo = values.Ammo;
  static constinit inline int& BankaEnergy = values.BankaEnergy;
  static constinit inline float& EnergySpeed = values.EnergySpeed;
  static constinit inline float& BankaEnergyTime = values.BankaEnergyTime;
  static constinit inline std::string& CODEnumber = values.CODEnumber;
  static constinit inline std::string& CODEnumberGenerate = values.CODEnumberGenerate;
  static constinit inline std::string& CODEnumberGenerateOpen = values.CODEnumberGenerateOpen;
  static constinit inline std::string& SelectObject = values.SelectObject;
  static constinit inline std::string& SelectObjectOld = values.SelectObjectOld;
  static constinit inline int& Wrench = values.Wrench;
  static constinit inline int& Wrench2 = values.Wrench2;
  static constinit inline int& Wrench3 = values.Wrench3;
  static constinit inline int& Wrench4 = values.Wrench4;
  static constinit inline int& Camera01 = values.Camera01;
  static constinit inline std::string& infoboxText = values.infoboxText;
  static constinit inline int& tCanvasBlood = values.tCanvasBlood;
  static constinit inline int& tCanvasUpDown = values.tCanvasUpDown;
  static constinit inline int& PlayerHide = values.PlayerHide;
  static constinit inline int& PaSee = values.PaSee;
  static constinit inline int& MaSee = values.MaSee;
  static constinit inline int& DogSee = values.DogSee;
  static constinit inline int& PartPistol = values.PartPistol;
  static constinit inline int& Death = values.Death;
  static constinit inline bool& PositionUP = values.PositionUP;
  static constinit inline int& carKoleso = values.carKoleso;
  static constinit inline int& carBenzin = values.carBenzin;
  static constinit inline int& game2_Gvozdi = values.game2_Gvozdi;
  static constinit inline bool& PauseGame = values.PauseGame;
  static constinit inline int& game2_OpenDoor = values.game2_OpenDoor;
  static constinit inline int& game2_PosGrandPA = values.game2_PosGrandPA;
  static constinit inline int& game2_Final = values.game2_Final;
  static constinit inline engine::Vec3& game2_meatCoor = values.game2_meatCoor;
  static constinit inline int& Achievement1 = values.Achievement1;
  static constinit inline int& Achievement2 = values.Achievement2;
  static constinit inline int& Achievement3 = values.Achievement3;
  static constinit inline int& Achievement4 = values.Achievement4;

  // Every field as a class field, so scripts and the debugger read and write them by name.
  static void Bind(engine::TypeBuilder<VariblesGlobal>& t);

  // Puts every field back to its program-start value (tests; a process starts this way).
  static void ResetToProgramStart();
};

}  // namespace game
