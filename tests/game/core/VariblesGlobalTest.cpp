#include "game/core/VariblesGlobal.h"

#include "engine/content/TypeRegistry.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace game {
namespace {

using nlohmann::json;
using testing_support::FixtureContent;
using testing_support::TempDir;
using testing_support::TestWorld;

const engine::ClassFieldInfo& Field(const std::string& name) {
  const engine::TypeInfo* type = engine::Types().Find("VariblesGlobal");
  EXPECT_NE(type, nullptr);
  const engine::ClassFieldInfo* field = type ? type->FindClassField(name) : nullptr;
  if (!field) ADD_FAILURE() << "VariblesGlobal." << name << " is not a class field";
  static const engine::ClassFieldInfo none{"", "", [](const json&, std::string&) { return false; },
                                           [] { return json(); }};
  return field ? *field : none;
}

// Every field of the game state with its value when the program starts, as scripts read it.
const std::vector<std::pair<std::string, json>>& ProgramStart() {
  static const std::vector<std::pair<std::string, json>> values = {
      {"MouseLookControll", true}, {"Sensitivity", 0.4f}, {"SpeedKick", 350.0f},
      {"GameMode", 1}, {"Level", 0}, {"SelectLanguage", ""}, {"ActionDropDown", 0},
      {"Ammo", 0}, {"BankaEnergy", 0}, {"EnergySpeed", 0.0f}, {"BankaEnergyTime", 0.0f},
      {"CODEnumber", ""}, {"CODEnumberGenerate", ""}, {"CODEnumberGenerateOpen", "CLOSE"},
      {"SelectObject", ""}, {"SelectObjectOld", ""}, {"Wrench", 0}, {"Wrench2", 0},
      {"Wrench3", 0}, {"Wrench4", 0}, {"Camera01", 0}, {"infoboxText", "Test"},
      {"tCanvasBlood", 0}, {"tCanvasUpDown", 0}, {"PlayerHide", 0}, {"PaSee", 0},
      {"MaSee", 0}, {"DogSee", 0}, {"PartPistol", 0}, {"Death", 0}, {"PositionUP", false},
      {"carKoleso", 0}, {"carBenzin", 0}, {"game2_Gvozdi", 0}, {"PauseGame", false},
      {"game2_OpenDoor", 0}, {"game2_PosGrandPA", 0}, {"game2_Final", 0},
      {"game2_meatCoor", json::array({0.0f, 0.0f, 0.0f})}, {"Achievement1", 0},
      {"Achievement2", 0}, {"Achievement3", 0}, {"Achievement4", 0},
  };
  return values;
}

TEST(VariblesGlobalTest, EveryFieldIsAClassFieldHoldingItsProgramStartValue) {
  TestWorld w(FixtureContent("gamestate"));
  VariblesGlobal::SelectObject = "Axe";
  VariblesGlobal::Level = 2;
  VariblesGlobal::game2_meatCoor = {1, 2, 3};
  VariblesGlobal::ResetToProgramStart();

  const engine::TypeInfo* type = engine::Types().Find("VariblesGlobal");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->create, nullptr) << "the game state is never instantiated";
  EXPECT_EQ(type->classFields.size(), ProgramStart().size());
  for (const auto& [name, value] : ProgramStart()) {
    EXPECT_EQ(Field(name).write(), value) << name;
  }
}

TEST(VariblesGlobalTest, ClassFieldsWriteTheFieldsGameCodeReads) {
  TestWorld w(FixtureContent("gamestate"));
  VariblesGlobal::ResetToProgramStart();
  std::string err;
  ASSERT_TRUE(Field("SelectObject").read("Screwdriver", err)) << err;
  ASSERT_TRUE(Field("Sensitivity").read(0.9, err)) << err;
  ASSERT_TRUE(Field("PauseGame").read(true, err)) << err;
  ASSERT_TRUE(Field("game2_meatCoor").read(json::array({1, 2, 3}), err)) << err;
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, 0.9f);
  EXPECT_TRUE(VariblesGlobal::PauseGame);
  EXPECT_EQ(VariblesGlobal::game2_meatCoor, engine::Vec3(1, 2, 3));
  EXPECT_FALSE(Field("Level").read("two", err)) << "a text is not a whole number";
  EXPECT_EQ(VariblesGlobal::Level, 0);
  VariblesGlobal::ResetToProgramStart();
}

// A fresh process of the real executable: the door code is drawn at the level start and readable
// from a script, and the text table is empty until some scene fills it.
TEST(VariblesGlobalTest, HeadlessScriptReadsTheDoorCodeAndAnUnfilledTextSlot) {
  TempDir dir;
  std::string script = (dir.Path() / "code.txt").string();
  std::ofstream(script) << "frames 1\n"
                           "print VariblesGlobal.CODEnumberGenerate\n"
                           "expect VariblesGlobal.CODEnumberGenerate == textcode.TextMesh.text\n"
                           "expect VariblesGlobal.CODEnumberGenerate != \"\"\n"
                           "expect VariblesGlobalText.Text21 == \"\"\n"
                           "set VariblesGlobal.GameMode 0\n"
                           "load level1\n"
                           "frames 1\n"
                           "expect exists icoGhost\n"
                           "expect icoGhost.parent == \"Canvas\"\n";
  std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --scene level1 --content " +
                    FixtureContent("gamestate").string() + " --data-dir " + dir.Path().string() +
                    " --script " + script + " 2>&1";
  auto [status, output] = testing_support::RunCommand(cmd);
  EXPECT_EQ(status, 0) << output;
  auto at = output.find("2: VariblesGlobal.CODEnumberGenerate = \"");
  ASSERT_NE(at, std::string::npos) << output;
  std::string code = output.substr(at + 40, 4);
  EXPECT_GE(std::stoi(code), 1001) << output;
}

}  // namespace
}  // namespace game
