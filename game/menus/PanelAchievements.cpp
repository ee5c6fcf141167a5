/*
 * Names the achievements and removes the check marks of those not earned, all in Start. One table
 * pairs each text slot with its flag, and the row number also picks the label and the check mark
 * that Bind has looked up.
 */
#include "game/menus/PanelAchievements.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"

#include <iterator>
#include <string>

namespace game {

namespace {

// The members are references, so text and flag are read when Start runs, not copied when the table
// is built.
struct Achievement {
  const std::string& text;  // the slot naming it
  const int& flag;
};

// The second label names the bridge and the third the boat, as the flags are numbered.
const Achievement kAchievements[] = {
    {VariblesGlobalText::Text58, VariblesGlobal::Achievement1},
    {VariblesGlobalText::Text60, VariblesGlobal::Achievement2},
    {VariblesGlobalText::Text59, VariblesGlobal::Achievement3},
    {VariblesGlobalText::Text61, VariblesGlobal::Achievement4},
};

}  // namespace

void PanelAchievements::Bind(engine::TypeBuilder<PanelAchievements>& t) {
  t.FindsObjects({"TextAchive1", "TextAchive2", "TextAchive3", "TextAchive4"}, &PanelAchievements::labels)
      .FindsObjects({"Acheck1", "Acheck2", "Acheck3", "Acheck4"}, &PanelAchievements::checks);
}

void PanelAchievements::Start() {
  for (size_t i = 0; i < std::size(kAchievements); ++i) {
    if (i < labels.size() && labels[i]) labels[i]->text = kAchievements[i].text;
    // Only a flag of 0 removes the mark. The size test covers a list shorter than the table.
    if (kAchievements[i].flag == 0 && i < checks.size() && checks[i]) GetWorld().Destroy(checks[i].Get());
  }
}

}  // namespace game
