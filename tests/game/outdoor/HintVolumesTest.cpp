// The hint and safe-zone volumes (in tests/fixtures/repairs): hidden at start, each fires once
// for the player and never for anyone else, and a hint that meets an open info box is spent.
#include "engine/render/MeshRenderer.h"
#include "game/player/InfoBox.h"
#include "tests/game/fixtures/FixtureTestSupport.h"

#include <ostream>
#include <string>
#include <vector>

namespace game::fixtures_test {
namespace {

using engine::Vec3;

// Drives volumes of the repairs fixture by teleporting a mover into them and out again, then
// checks the messages, the created panels and whether the volume still exists. The hint tests run
// once per HintRow; the safe corner has its own test because it opens a panel instead of a
// message.
class VolumesTest : public FixtureWorldTest {
 protected:
  VolumesTest() : FixtureWorldTest("repairs", "level1") {}

  void SetUp() override {
    // Each text is different, so a volume that shows another volume's hint fails the comparison.
    FixtureWorldTest::SetUp();
    VariblesGlobalText::Text13 = "text13: hide in the cabinet";
    VariblesGlobalText::Text14 = "text14: the car can be repaired";
    VariblesGlobalText::Text22 = "text22: a board for the floor";
    VariblesGlobalText::Text28 = "text28: a safe zone";
  }

  // Walks `who` into the middle of the volume and lets the physics see it there, then out.
  void PassThrough(const std::string& who, const std::string& volume) {
    // The start position is saved before the move, so the mover ends outside and a later pass
    // counts as a new entry. Bot is placed 1 m below the volume's centre, any other mover exactly
    // at it.
    engine::GameObject& mover = Object(who);
    Vec3 away = mover.transform.Position();
    mover.transform.SetPosition(Object(volume).transform.Position() - Vec3(0, who == "Bot" ? 1.0f : 0.0f, 0));
    w.RunSeconds(0.1f, kFrame);
    mover.transform.SetPosition(away);
    w.RunSeconds(0.1f, kFrame);
  }
  // Inactive objects are searched too, so a volume that was only switched off does not count as
  // gone.
  bool Gone(const std::string& name) { return w->FindIncludingInactive(name) == nullptr; }
};

struct HintRow {
  const char* volume;
  // A pointer, because the rows are built before SetUp assigns the texts; the test reads the
  // string only when it compares.
  std::string* hint;
};

void PrintTo(const HintRow& row, std::ostream* os) { *os << row.volume; }

class Hints : public VolumesTest, public ::testing::WithParamInterface<HintRow> {};

TEST_P(Hints, ThePlayerWalkingInSeesTheHintOnce) {
  const HintRow& row = GetParam();
  // Bot has to go first: the player's pass removes the volume.
  PassThrough("Bot", row.volume);
  EXPECT_TRUE(Messages().empty()) << "an adversary walks through";
  ASSERT_FALSE(Gone(row.volume));

  PassThrough("FPSController", row.volume);
  EXPECT_EQ(Messages(), std::vector<std::string>{*row.hint});
  EXPECT_TRUE(Gone(row.volume));
}

TEST_P(Hints, AHintThatMeetsAnOpenInfoBoxIsSpentUnseen) {
  const HintRow& row = GetParam();
  // Taken now, since the volume no longer exists when the player returns to this spot.
  const Vec3 where = Object(row.volume).transform.Position();
  ASSERT_TRUE(ShowMessage(w.World(), {w->Find("Canvas"), {"UI/infobox"}}, "something else"));
  // Keeps the message just shown out of the check below.
  engine::EventLog::Clear();
  PassThrough("FPSController", row.volume);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Gone(row.volume));
  // Once that box has gone, walking in again shows nothing: the hint is spent.
  w->Destroy(w->Find("infobox"));
  // One frame lets the destroyed box really go before the player walks in.
  w.Run(1, kFrame);
  Object("FPSController").transform.SetPosition(where);
  w.RunSeconds(0.2f, kFrame);
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Volumes, Hints,
                         ::testing::Values(HintRow{"CabinetHint", &VariblesGlobalText::Text13},
                                           HintRow{"CarHint", &VariblesGlobalText::Text14},
                                           HintRow{"HoleHint", &VariblesGlobalText::Text22},
                                           HintRow{"SafeHint", &VariblesGlobalText::Text28}),
                         [](const auto& info) { return std::string(info.param.volume); });

TEST_F(VolumesTest, EveryVolumeHidesItsMeshAtStart) {
  for (const char* volume : {"CabinetHint", "CarHint", "HoleHint", "SafeHint", "SafePanel"}) {
    auto* mesh = Object(volume).GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr) << volume;
    EXPECT_FALSE(mesh->Enabled()) << volume;
  }
}

TEST_F(VolumesTest, TheSafeCornerOpensItsPanelUnderTheCanvasOnce) {
  PassThrough("Bot", "SafePanel");
  // Zero here shows that the panel counted next came from the player's entry.
  EXPECT_EQ(Created("UI/PanelSafeZone"), 0);
  PassThrough("FPSController", "SafePanel");
  EXPECT_EQ(Created("UI/PanelSafeZone"), 1);
  engine::GameObject* panel = w->Find("PanelSafeZone");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform.Parent(), &Object("Canvas").transform);
  EXPECT_TRUE(Gone("SafePanel"));
}

}  // namespace
}  // namespace game::fixtures_test
