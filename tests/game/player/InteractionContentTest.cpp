// The game's own content for the held items: the hand with its twenty first-person models, the
// action icons and their button calls, the info box and the other interface pieces, and every
// item lying in chapter 1 with its pick-up.
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/CanvasBlack.h"
#include "game/player/MeHuman.h"
#include "game/player/infoboxText.h"
#include "game/player/pickups/PickUp.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace game {
namespace {

using engine::GameObject;
using testing_support::GameContent;
using testing_support::TestWorld;

// The level is loaded once and shared by the whole suite, because the tests here just read the
// scene. A test added here that moves, hides or destroys an object would change what the tests
// after it see.
class InteractionContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world = std::make_unique<TestWorld>(GameContent());
    // The sink is in place before the scene loads and is taken away after the last copy is made,
    // so the list covers the level and the seven resources and nothing reported later.
    world->GetContent().SetErrorSink(&problems);
    loaded = (*world)->LoadSceneNow("level1");
    for (const char* resource : {"Player/Hand", "UI/infobox", "UI/icoShowMe", "UI/IcoBankaEnergy",
                                 "UI/IcoCamera", "UI/Chapter1", "UI/CanvasBlack"}) {
      // Named as the game names what it creates: the resource's last name.
      GameObject* copy = (*world)->Instantiate(resource);
      EXPECT_NE(copy, nullptr) << resource;
      // A resource that fails to load is reported by the check above and gets no entry in the map,
      // so a later lookup yields null.
      if (!copy) continue;
      std::string path = resource;
      // rfind gives the last slash, so "UI/IcoCamera" becomes "IcoCamera"; a path without a slash
      // would stay whole, since npos + 1 wraps to 0.
      copy->SetName(path.substr(path.rfind('/') + 1));
      copies[resource] = copy;
    }
    world->GetContent().SetErrorSink(nullptr);
  }
  static void TearDownTestSuite() {
    // The map holds plain pointers into the world, so it is emptied before the world is destroyed.
    copies.clear();
    world.reset();
  }
  // Suite set-up runs once for all tests, so its result is kept and asserted here: a level that
  // did not load stops each test before its body.
  void SetUp() override { ASSERT_TRUE(loaded); }

  static engine::World& W() { return world->World(); }
  // A null root is accepted, so a missing parent gives a test failure and another null instead of
  // a crash. The path is relative to the root. The failure is not fatal, so a caller about to use
  // the object has to stop on null itself.
  static GameObject* In(GameObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform.Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->GetGameObject() : nullptr;
  }
  static GameObject* Named(const std::string& name) {
    GameObject* o = W().FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // The one call of a button: "object.method".
  static std::string CallOf(GameObject* button) {
    // A missing button, or one with no call or several, yields "?". The comparison in the test
    // then fails and prints what was found, without a null being followed.
    auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
    if (!b || b->onClick.calls.size() != 1) return "?";
    const engine::UiCall& call = b->onClick.calls[0];
    return (call.object ? call.object->Name() : "<none>") + "." + call.method;
  }
  // The walk starts at the parent, so an object is not its own ancestor and callers compare the
  // object itself separately. Ancestors match by name, not by identity.
  static bool UnderAncestor(GameObject* o, const std::string& ancestor) {
    for (auto* t = o->transform.Parent(); t; t = t->Parent()) {
      if (t->GetGameObject().Name() == ancestor) return true;
    }
    return false;
  }

  static std::unique_ptr<TestWorld> world;
  static bool loaded;
  static engine::ContentErrors problems;
  // Keyed by the full resource path, not by the shortened object name.
  static std::map<std::string, GameObject*> copies;
};

std::unique_ptr<TestWorld> InteractionContentTest::world;
bool InteractionContentTest::loaded = false;
engine::ContentErrors InteractionContentTest::problems;
std::map<std::string, GameObject*> InteractionContentTest::copies;

TEST_F(InteractionContentTest, LoadsWithoutContentProblems) {
  // One failure per problem, so a single run lists them all.
  for (const engine::ContentError& e : problems) ADD_FAILURE() << e.ToString();
}

TEST_F(InteractionContentTest, TheHandCarriesItsRigAndTheTwentyModelsOnTheHandLayer) {
  GameObject* hand = copies["Player/Hand"];
  ASSERT_NE(hand, nullptr);
  auto* animator = hand->GetComponentInChildren<engine::Animator>(true);
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->rig, engine::RigKind::Hand);
  // A set, because rows may share a model: the two wheels do, which is how 21 rows come to 20
  // names.
  std::set<std::string> models;
  for (const HeldItem& row : HeldItems()) models.insert(row.model);
  ASSERT_EQ(models.size(), 20u);
  for (const std::string& name : models) {
    SCOPED_TRACE(name);
    GameObject* model = In(hand, "Arm/" + name);
    ASSERT_NE(model, nullptr);
    // Built from primitives and drawn only by the hand camera.
    int meshes = 0;
    // Walks the model's whole subtree with an explicit stack, so a single nested part left on
    // another layer is caught and named. The visiting order does not matter.
    std::vector<engine::Transform*> stack{&model->transform};
    while (!stack.empty()) {
      engine::Transform* t = stack.back();
      stack.pop_back();
      EXPECT_EQ(t->GetGameObject().GetLayer(), engine::Layer::Hand) << t->GetGameObject().Name();
      // The comparison adds 1 for a part with a mesh and 0 for a bare grouping node, so the model
      // passes when at least one part can be drawn.
      meshes += t->GetGameObject().GetComponent<engine::MeshRenderer>() != nullptr;
      for (engine::Transform* c : t->Children()) stack.push_back(c);
    }
    EXPECT_GE(meshes, 1);
    // Within arm's reach in front of the hand camera.
    EXPECT_LT(engine::Length(model->transform.Position() - hand->transform.Position()), 0.8f);
  }
  // The code of the current run is written into this text at play time, so the model must already
  // carry the component.
  GameObject* note = In(hand, "Arm/FPS_tabcode/FPS_textcode");
  ASSERT_NE(note, nullptr);
  EXPECT_NE(note->GetComponent<engine::TextMesh>(), nullptr);
}

TEST_F(InteractionContentTest, TheActionIconsCallTheirBehavioursAndTheBloodTakesNoPresses) {
  GameObject* icons = Named("ActionIcons");
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->transform.Parent(), &Named("Canvas")->transform);
  EXPECT_EQ(CallOf(In(icons, "IcoDropDown")), "IcoDropDown.ClickIco");
  // Both arrows call their parent, icoDownUp, and differ in the method; the target is not the
  // pressed icon itself.
  EXPECT_EQ(CallOf(In(icons, "icoDownUp/IcoDown")), "icoDownUp.HumanDown");
  EXPECT_EQ(CallOf(In(icons, "icoDownUp/IcoUp")), "icoDownUp.HumanUp");
  EXPECT_NE(In(icons, "IcoShoot"), nullptr);
  GameObject* charges = In(icons, "IcoBullet/IcoBulletText");
  ASSERT_NE(charges, nullptr);
  EXPECT_NE(charges->GetComponent<engine::Text>(), nullptr);
  GameObject* blood = In(icons, "CanvasBlood");
  ASSERT_NE(blood, nullptr);
  auto* rect = blood->GetComponent<engine::RectTransform>();
  // Anchors at (0, 0) and (1, 1) tie the overlay to opposite corners of its parent, so it
  // stretches with the screen instead of keeping a fixed size.
  EXPECT_EQ(rect->anchorMin, engine::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1));
  auto* haze = blood->GetComponent<engine::Image>();
  ASSERT_NE(haze, nullptr);
  // An overlay this large would swallow the taps meant for the icons and the scene if it were a
  // raycast target.
  EXPECT_FALSE(haze->raycastTarget);
  EXPECT_GT(haze->color.r, 0.4f);
  // The alpha limit keeps the scene visible through the red.
  EXPECT_LT(haze->color.a, 0.7f);
}

TEST_F(InteractionContentTest, TheInterfacePiecesHoldWhatTheirBehavioursLookUp) {
  GameObject* box = copies["UI/infobox"];
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->GetComponent<infoboxText>(), nullptr);
  GameObject* label = In(box, "infoboxText");
  ASSERT_NE(label, nullptr);
  auto* text = label->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->wrap);
  EXPECT_GE(text->fontSize, 36.0f);

  EXPECT_EQ(CallOf(copies["UI/icoShowMe"]), "icoShowMe.ShowMePls");
  EXPECT_EQ(CallOf(copies["UI/IcoBankaEnergy"]), "IcoBankaEnergy.StartEnergy");
  EXPECT_NE(In(copies["UI/IcoBankaEnergy"], "TextBankaEnergy")->GetComponent<engine::Text>(),
            nullptr);
  EXPECT_NE(copies["UI/IcoCamera"]->GetComponent<engine::RectTransform>(), nullptr);
  EXPECT_EQ(copies["UI/Chapter1"]->GetComponent<engine::Text>()->text, "CHAPTER I");

  GameObject* bars = copies["UI/CanvasBlack"];
  ASSERT_NE(bars, nullptr);
  // Both bars use the same component, and Parametr tells them apart: 1 for the top, 2 for the
  // bottom.
  EXPECT_EQ(In(bars, "TopEdge/BarTop")->GetComponent<CanvasBlack>()->Parametr, 1);
  EXPECT_EQ(In(bars, "BottomEdge/BarBottom")->GetComponent<CanvasBlack>()->Parametr, 2);
  EXPECT_NE(Named("CanvasBlack"), nullptr) << "the level opens with the bars";
}

// Every item the hand can hold lies in the level once and carries its pick-up.
TEST_F(InteractionContentTest, EveryHeldItemLiesInTheLevelWithItsPickUp) {
  // Written out by hand because the type cannot be derived from the object's name: gm_Saw gives
  // Saw, but gm_canoe_paddle gives canoePaddle and gm_wood gives WoodGM.
  const std::map<std::string, std::string> pickUpOf = {
      {"gm_KeyDark", "KeyDark"},
      {"gm_KeyGreen", "KeyGreen"},
      {"gm_KeyRed", "KeyRed"},
      {"gm_keycar", "keycar"},
      {"gm_tabcode", "tabcode"},
      {"gm_Saw", "Saw"},
      {"gm_screwdriver", "Screwdriver"},
      {"gm_knife", "Knife"},
      {"gm_wrench01", "wrench01"},
      {"gm_kusachki", "Kusachki"},
      {"gm_axe", "Axe"},
      {"gm_crowbar", "Crowbar"},
      {"gm_molotok", "Molotok"},
      {"gm_canoe_paddle", "canoePaddle"},
      {"gm_map", "map"},
      {"gm_meat", "meat"},
      {"gm_wood", "WoodGM"},
      {"gm_wheel1", "wheel1"},
      {"gm_wheel2", "wheel2"},
      {"gm_jerrycan", "jerrycan"},
      {"gm_Pistol", "Pistol"},
  };
  std::vector<GameObject*> all = W().AllObjects();
  for (const HeldItem& row : HeldItems()) {
    SCOPED_TRACE(row.worldObject);
    // Exactly one, since items are looked up by name and a second object of that name would make
    // the lookup ambiguous.
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [&](GameObject* o) { return o->Name() == row.worldObject; }),
              1);
    GameObject* item = Named(row.worldObject);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->GetComponent<engine::BoxCollider>(), nullptr) << "something to tap";
    // The item is moved to the drop point when it is put down, so it cannot be part of the static
    // scenery.
    EXPECT_FALSE(item->IsStatic());
    // at() throws for an object not in the table, so a new held item fails here until it gets its
    // line above.
    const std::string& type = pickUpOf.at(row.worldObject);
    auto* pickUp = item->GetComponent<PickUp>();
    ASSERT_NE(pickUp, nullptr);
    EXPECT_EQ(pickUp->TypeName(), type);
  }
}

TEST_F(InteractionContentTest, TheLevelHoldsCansNailsTheNailedBoardAndTheBigMeat) {
  std::map<std::string, int> count;
  for (GameObject* o : W().AllObjects()) {
    for (auto& c : o->Components()) {
      // The cast accepts any class derived from PickUp, and the count is kept under the concrete
      // type's name. A type that is absent reads as 0 below.
      if (dynamic_cast<PickUp*>(c.get())) ++count[c->TypeName()];
    }
  }
  EXPECT_GE(count["BankaEnergy"], 2);
  EXPECT_LE(count["BankaEnergy"], 3);
  EXPECT_EQ(count["Gvozi"], 1);
  EXPECT_EQ(count["Wood"], 1);
  EXPECT_EQ(count["meatbig"], 1);
}

TEST_F(InteractionContentTest, ItemsLieOnASurfaceAndInsideNothing) {
  for (GameObject* o : W().AllObjects()) {
    auto* pickUp = o->GetComponent<PickUp>();
    // The pistol is let in by name, whether or not a PickUp is found on it. Inactive objects are
    // passed over.
    if (!(pickUp || o->Name() == "gm_Pistol") || !o->ActiveInHierarchy()) continue;
    // The meat is put away inside the closed fridge; the nailed board hangs on its wall.
    if (o->Name() == "gm_meat" || (pickUp && pickUp->TypeName() == "Wood")) continue;
    SCOPED_TRACE(o->Name());
    // Straight down through it: the first surface at or below the bottom of its collider holds it.
    auto* box = o->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Height of the collider's underside: with the object at y 1.0, a box centre of 0.1 and a
    // height of 0.2, it is 1.0 + 0.1 - 0.1 = 1.0. Scale and tilt do not enter the sum.
    engine::Vec3 at = o->transform.Position() + engine::Vec3(0, box->center.y - box->size.y / 2, 0);
    // Stays at -1 when no surface is found, which the -0.5 limit below turns into a failure;
    // floors are therefore expected above -0.5.
    float support = -1;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(at + engine::Vec3(0, 0.5f, 0), engine::Vec3(0, -1, 0), 2.5f)) {
      // The ray starts 0.5 m above the underside and so can pass through the item itself; its own
      // colliders must not count as support.
      if (hit.gameObject == o || UnderAncestor(hit.gameObject, o->Name())) continue;
      if (hit.point.y > at.y + 0.02f) continue;  // a lid or shelf above it
      // The first hit that qualifies wins, so the loop depends on hits arriving nearest first.
      support = hit.point.y;
      break;
    }
    ASSERT_GE(support, -0.5f) << "nothing under it";
    // With the underside at 1.00, a surface at 1.01 or 0.98 passes, one at 0.96 fails as a gap of
    // 4 cm, and one at 1.05 was already skipped as lying above.
    EXPECT_NEAR(at.y, support, 0.03f);
    // Nothing else's collider reaches into the middle of it.
    engine::Vec3 middle = o->transform.Position() + box->center;
    // A 5 mm sphere at the centre ignores neighbours that merely touch the item's sides or carry
    // it from below.
    for (engine::Collider* other : engine::Physics::OverlapSphere(middle, 0.005f)) {
      GameObject& owner = other->GetGameObject();
      if (&owner != o && !UnderAncestor(&owner, o->Name()))
        ADD_FAILURE() << "inside " << owner.Name();
    }
  }
}

}  // namespace
}  // namespace game
