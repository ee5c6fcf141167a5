#include "game/core/VariblesGlobal.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void VariblesGlobal::Bind(engine::TypeBuilder<VariblesGlobal>& t) {
  t.ClassField("MouseLookControll", &VariblesGlobal::MouseLookControll)
      .ClassField("Sensitivity", &VariblesGlobal::Sensitivity)
      .ClassField("SpeedKick", &VariblesGlobal::SpeedKick)
      .ClassField("GameMode", &VariblesGlobal::GameMode)
      .ClassField("Level", &VariblesGlobal::Level)
      .ClassField("SelectLanguage", &VariblesGlobal::SelectLanguage)
      .ClassField("ActionDropDown", &VariblesGlobal::ActionDropDown)
      .ClassField("Ammo", &VariblesGlobal::Ammo)
      .ClassField("BankaEnergy", &VariblesGlobal::BankaEnergy)
      .ClassField("EnergySpeed", &VariblesGlobal::EnergySpeed)
      .ClassField("BankaEnergyTime", &VariblesGlobal::BankaEnergyTime)
      .ClassField("CODEnumber", &VariblesGlobal::CODEnumber)
      .ClassField("CODEnumberGenerate", &VariblesGlobal::CODEnumberGenerate)
      .ClassField("CODEnumberGenerateOpen", &VariblesGlobal::CODEnumberGenerateOpen)
      .ClassField("SelectObject", &VariblesGlobal::SelectObject)
      .ClassField("SelectObjectOld", &VariblesGlobal::SelectObjectOld)
      .ClassField("Wrench", &VariblesGlobal::Wrench)
      .ClassField("Wrench2", &VariblesGlobal::Wrench2)
      .ClassField("Wrench3", &VariblesGlobal::Wrench3)
      .ClassField("Wrench4", &VariblesGlobal::Wrench4)
      .ClassField("Camera01", &VariblesGlobal::Camera01)
      .ClassField("infoboxText", &VariblesGlobal::infoboxText)
      .ClassField("tCanvasBlood", &VariblesGlobal::tCanvasBlood)
      .ClassField("tCanvasUpDown", &VariblesGlobal::tCanvasUpDown)
      .ClassField("PlayerHide", &VariblesGlobal::PlayerHide)
      .ClassField("PaSee", &VariblesGlobal::PaSee)
      .ClassField("MaSee", &VariblesGlobal::MaSee)
      .ClassField("DogSee", &VariblesGlobal::DogSee)
      .ClassField("PartPistol", &VariblesGlobal::PartPistol)
      .ClassField("Death", &VariblesGlobal::Death)
      .ClassField("PositionUP", &VariblesGlobal::PositionUP)
      .ClassField("carKoleso", &VariblesGlobal::carKoleso)
      .ClassField("carBenzin", &VariblesGlobal::carBenzin)
      .ClassField("game2_Gvozdi", &VariblesGlobal::game2_Gvozdi)
      .ClassField("PauseGame", &VariblesGlobal::PauseGame)
      .ClassField("game2_OpenDoor", &VariblesGlobal::game2_OpenDoor)
      .ClassField("game2_PosGrandPA", &VariblesGlobal::game2_PosGrandPA)
      .ClassField("game2_Final", &VariblesGlobal::game2_Final)
      .ClassField("game2_meatCoor", &VariblesGlobal::game2_meatCoor)
      .ClassField("Achievement1", &VariblesGlobal::Achievement1)
      .ClassField("Achievement2", &VariblesGlobal::Achievement2)
      .ClassField("Achievement3", &VariblesGlobal::Achievement3)
      .ClassField("Achievement4", &VariblesGlobal::Achievement4);
}

void VariblesGlobal::ResetToProgramStart() { values = VariblesGlobalValues{}; }

}  // namespace game
