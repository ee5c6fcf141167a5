/*
 * Drives the static game state through the class fields that the type registry holds for
 * VariblesGlobal: JSON goes in through a field's read, comes back through its write, and the C++
 * statics are compared directly. That state is shared by the whole process, so the tests that
 * change it reset it to its start values. The last test instead runs the headless executable on a
 * script, in a process of its own, and checks its exit status and output.
 */
#include "game/core/VariblesGlobal.h"

#include "engine/content/TypeRegistry.h"
#include "tests/support/GameState.h"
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

// Looks a class field up by name. A function that returns a value cannot use the fatal ASSERT
// macros, so an unknown name records a failure and yields a static fallback whose read refuses
// everything and whose write gives null; the calling test then goes on without a null dereference.
const engine::ClassFieldInfo& Field(const std::string& name) {
  const engine::TypeInfo* type = engine::Types().Find("VariblesGlobal");
  EXPECT_NE(type, nullptr);
  const engine::ClassFieldInfo* field = type ? type->FindClassField(name) : nullptr;
  if (!field) ADD_FAILURE() << "VariblesGlobal." << name << " is not a class field";
  static const engine::ClassFieldInfo none{"", "", [](const json&, std::string&) { return false; },
                                           [] { return json(); }};
  return field ? *field : none;
}

TEST(VariblesGlobalTest, EveryFieldOfTheTableIsAClassFieldThatGoesBackToItsProgramStartValue) {
  TestWorld w(FixtureContent("gamestate"));
  const engine::TypeInfo* type = engine::Types().Find("VariblesGlobal");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->create, nullptr) << "the game state is never instantiated";
  EXPECT_EQ(type->classFields.size(), VariblesGlobal::Table().size());

  std::string err;
  for (const auto& row : VariblesGlobal::Table()) {
    // All rows are set before any is checked, so two rows bound to the same variable but given
    // different values would show up in the next loop.
    ASSERT_TRUE(Field(row.name).read(testing_support::OtherValue(row.start), err)) << row.name << ": " << err;
  }
  for (const auto& row : VariblesGlobal::Table()) {
    EXPECT_EQ(Field(row.name).write(), testing_support::OtherValue(row.start)) << row.name;
  }
  VariblesGlobal::ResetToProgramStart();
  for (const auto& row : VariblesGlobal::Table()) EXPECT_EQ(Field(row.name).write(), row.start) << row.name;
}

TEST(VariblesGlobalTest, TheDropActionIsReadByNameOrNumberAndWrittenAsItsNumber) {
  TestWorld w(FixtureContent("gamestate"));
  std::string err;
  ASSERT_TRUE(Field("ActionDropDown").read("ItemChanged", err)) << err;
  EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::ItemChanged);
  EXPECT_EQ(Field("ActionDropDown").write(), 2);
  ASSERT_TRUE(Field("ActionDropDown").read(1, err)) << err;
  EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::Drop);
  EXPECT_FALSE(Field("ActionDropDown").read(7, err)) << "no such action";
  EXPECT_NE(err.find("None (0), Drop (1), ItemChanged (2)"), std::string::npos) << err;
  EXPECT_FALSE(Field("ActionDropDown").read("Throw", err));
  // Drop was set by the number 1 above; neither 7 nor "Throw" may replace it.
  EXPECT_EQ(VariblesGlobal::ActionDropDown, DropAction::Drop) << "a refused value changes nothing";
  VariblesGlobal::ResetToProgramStart();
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
  // 0.9 has no exact binary form and is narrowed to float, hence a comparison with tolerance.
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
  // The temporary stream closes the file at the end of this statement, so the script is complete
  // before the executable opens it.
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
  // Error output is merged into the captured text, so a failed run prints its reason with the
  // assertion.
  std::string cmd = std::string(PANSELHILL_HEADLESS_EXE) + " --scene level1 --content " +
                    FixtureContent("gamestate").string() + " --data-dir " + dir.Path().string() +
                    " --script " + script + " 2>&1";
  auto [status, output] = testing_support::RunCommand(cmd);
  EXPECT_EQ(status, 0) << output;
  auto at = output.find("2: VariblesGlobal.CODEnumberGenerate = \"");
  ASSERT_NE(at, std::string::npos) << output;
  // The text searched for is 40 characters long, opening quote included, so the four characters
  // after it are the code: a line ending in = "1234" gives 1234. The print command is the script's
  // second line, which matches the leading 2.
  std::string code = output.substr(at + 40, 4);
  EXPECT_GE(std::stoi(code), 1001) << output;
}

}  // namespace
}  // namespace game
