// Items in level1 glint faintly while the player is within the reach of their pick-up, and
// only then; the glint adds light to the item's own surfaces and takes exactly that away again.
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/ItemGlint.h"
#include "game/player/pickups/PickUp.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using engine::Vec3;

class ItemGlintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w->LoadSceneNow("level1"));
    w.Run(2);
  }

  // Puts the player `metres` from the item, level with it.
  void StandFrom(engine::GameObject& item, float metres) {
    engine::GameObject* player = w->Find("FPSController");
    auto* body = player->GetComponent<engine::CharacterController>();
    body->SetEnabled(false);
    player->transform.SetPosition(item.transform.Position() + Vec3(metres, 0, 0));
    body->SetEnabled(true);
  }
  static std::vector<engine::Color> Emissions(engine::GameObject& item) {
    std::vector<engine::Color> out;
    std::vector<engine::Transform*> todo{&item.transform};
    while (!todo.empty()) {
      engine::Transform* t = todo.back();
      todo.pop_back();
      for (auto* r : t->GetGameObject().GetComponents<engine::MeshRenderer>()) out.push_back(r->emission);
      for (engine::Transform* c : t->Children()) todo.push_back(c);
    }
    return out;
  }

  testing_support::TestWorld w{testing_support::GameContent()};
};

TEST_F(ItemGlintTest, EveryItemToTakeIntoTheHandGlints) {
  std::set<std::string> without;
  int items = 0;
  for (engine::GameObject* o : w->AllObjects()) {
    auto* pickUp = o->GetComponent<PickUp>();
    if (!pickUp || !*pickUp->Kind().heldName) continue;
    ++items;
    if (!o->GetComponent<ItemGlint>()) without.insert(o->Name());
  }
  EXPECT_GE(items, 20);
  EXPECT_TRUE(without.empty()) << "no glint on " << *without.begin();
}

TEST_F(ItemGlintTest, GlintsWithinReachOnlyAndLeavesTheItemAsItWas) {
  engine::GameObject& key = *w->Find("gm_KeyDark");
  const float reach = key.GetComponent<PickUp>()->ReachDistance();
  ItemGlint& glint = *key.GetComponent<ItemGlint>();
  StandFrom(key, reach + 0.5f);
  w.Run(2);
  const std::vector<engine::Color> own = Emissions(key);
  EXPECT_EQ(glint.Glow(), 0.0f);

  StandFrom(key, reach - 0.2f);
  float least = 1, most = 0;
  for (int i = 0; i < 120; ++i) {  // two seconds: over a whole breath
    w.Run(1);
    least = std::min(least, glint.Glow());
    most = std::max(most, glint.Glow());
  }
  EXPECT_GT(least, 0.5f * glint.Strength) << "always there within reach";
  EXPECT_NEAR(most, glint.Strength, 0.02f);
  EXPECT_GT(most - least, 0.2f * glint.Strength) << "it breathes";
  std::vector<engine::Color> lit = Emissions(key);
  ASSERT_EQ(lit.size(), own.size());
  for (size_t i = 0; i < lit.size(); ++i) EXPECT_GT(lit[i].r, own[i].r);

  StandFrom(key, reach + 0.5f);
  w.Run(1);
  std::vector<engine::Color> after = Emissions(key);
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_FLOAT_EQ(after[i].r, own[i].r);
    EXPECT_FLOAT_EQ(after[i].g, own[i].g);
    EXPECT_FLOAT_EQ(after[i].b, own[i].b);
  }

  // Taken while glinting (switched off), the item keeps no glint for when it is dropped.
  StandFrom(key, 1.0f);
  w.Run(2);
  ASSERT_GT(glint.Glow(), 0.0f);
  key.SetActive(false);
  after = Emissions(key);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_FLOAT_EQ(after[i].r, own[i].r);
}

}  // namespace
}  // namespace game
