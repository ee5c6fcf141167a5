// The hiding places, the ladder and the labels as the house (scene level1) has them.
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "game/fixtures/ladder.h"
#include "game/player/CameraHide.h"
#include "game/player/LightChange.h"
#include "game/player/Pictures.h"
#include "game/player/RotateFlareHolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using engine::Vec3;

// An upright box in world space. All bounds are strict, so a point on a wall shared by two rooms
// belongs to neither. The height band runs from 0.1 m under the floor to 3 m above it: a floor at
// 4.2 accepts 4.1 to 7.2, a floor at 0 accepts -0.1 to 3.0, so the storeys cannot overlap.
struct Room {
  const char* name;
  float minX, maxX, minZ, maxZ, floorY;
  bool Holds(const Vec3& p) const {
    return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ && p.y > floorY - 0.1f && p.y < floorY + 3.0f;
  }
};

// The bedroom and the living room have the same x and z bounds, one above the other, so only
// floorY tells them apart.
const Room kBedroom{"bedroom", -104, -88, -88, -78, 4.2f};
const Room kOldCouple{"old couple's room", -104, -96, -95, -88, 4.2f};
const Room kKitchen{"kitchen", -80, -72, -88, -78, 0};
const Room kLivingRoom{"living room", -104, -88, -88, -78, 0};
const Room kGreenRoom{"green room", -80, -72, -95, -88, 0};

class HidingLevelTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so no test searches a scene that
  // did not load.
  void SetUp() override { ASSERT_TRUE(w->LoadSceneNow("level1")); }

  // Takes one component per object, in the order of AllObjects; a second T on the same object
  // would not be counted.
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    for (engine::GameObject* o : w->AllObjects()) {
      if (T* c = o->GetComponent<T>()) out.push_back(c);
    }
    return out;
  }
  // What a press along the ray reaches first (null: nothing within 6 m).
  engine::GameObject* FirstHit(const Vec3& from, const Vec3& direction) {
    engine::RaycastHit hit;
    // Normalising lets callers pass a direction of any length but zero, and keeps the limit at 6 m
    // along the ray.
    if (!engine::Physics::Raycast(from, glm::normalize(direction), hit, 6.0f)) return nullptr;
    return hit.gameObject;
  }

  testing_support::TestWorld w{testing_support::GameContent()};
};

TEST_F(HidingLevelTest, WardrobesToHideInStandInTheRoomsAndTheirDoorsTakeThePress) {
  std::vector<CameraHide*> places = All<CameraHide>();
  // The minimum also keeps the loop below from passing on an empty list.
  ASSERT_GE(places.size(), 4u);
  int quiet = 0;
  std::set<std::string> rooms;
  for (CameraHide* place : places) {
    Vec3 at = place->GetTransform().Position();
    for (const Room* room : {&kBedroom, &kOldCouple, &kKitchen, &kLivingRoom, &kGreenRoom}) {
      if (room->Holds(at)) rooms.insert(room->name);
    }
    quiet += place->CallGrandMA ? 0 : 1;
    // A press from a metre and a half in front of the doors, chest high, reaches the door.
    Vec3 forward = place->GetTransform().Forward();
    // Three parallel rays run back against the place's forward axis, 0.3 m apart, at the height of
    // its own origin. Each must meet the object that carries CameraHide itself; a child or a
    // neighbouring piece of furniture in front fails.
    Vec3 eye = at + forward * 1.5f;
    for (float dx : {-0.3f, 0.0f, 0.3f}) {
      Vec3 side = place->GetTransform().Right() * dx;
      engine::GameObject* hit = FirstHit(eye + side, -forward);
      EXPECT_EQ(hit, &place->GetGameObject())
          << place->GetTransform().Root()->GetGameObject().Name() << ": the press reaches "
          << (hit ? hit->Name() : std::string("nothing"));
    }
  }
  EXPECT_TRUE(rooms.count("bedroom")) << "the spawn room has a hiding place";
  EXPECT_TRUE(rooms.count("old couple's room"));
  EXPECT_TRUE(rooms.count("kitchen") || rooms.count("living room"));
  EXPECT_TRUE(rooms.count("green room"));
  EXPECT_GE(quiet, 1) << "some hiding places never call grandma";
  // Together with the line above this asks for a mix: with four places, one to three may be quiet.
  EXPECT_LT(quiet, int(places.size())) << "and some may";
}

TEST_F(HidingLevelTest, TheLadderLeansInTheStoreroomAtTheRigsPointAndTakesThePress) {
  std::vector<ladder*> ladders = All<ladder>();
  ASSERT_EQ(ladders.size(), 1u);
  engine::Transform& t = ladders[0]->GetTransform();
  EXPECT_LT(engine::Distance(t.Position(), Vec3(-89.54f, 0, -90.31f)), 1e-3f) << "its foot";
  // For a unit up vector, an x above 0.1 means a tilt of more than about 5.7 degrees.
  EXPECT_GT(t.Up().x, 0.1f) << "it leans east, onto the wall";
  // From the middle of the storeroom, at a hand's height, the press reaches the ladder.
  for (float y : {0.8f, 1.4f, 2.0f}) {
    // The ray is level. It covers the 2.96 m from x -92.5 to the foot's x of -89.54 while z goes
    // from -91 to -90.26, close to the foot's -90.31.
    engine::GameObject* hit = FirstHit(Vec3(-92.5f, y, -91.0f), Vec3(1, 0, 0.25f));
    EXPECT_EQ(hit, &ladders[0]->GetGameObject()) << "at " << y << " m the press reaches " << (hit ? hit->Name() : "nothing");
  }
  engine::GameObject* arrival = w->FindIncludingInactive("tp_ladder");
  ASSERT_NE(arrival, nullptr);
  // The ladder's foot lies within these same x and z bounds, so the arrival point is on the storey
  // above it.
  EXPECT_TRUE((Room{"attic", -96, -88, -95, -88, 4.2f}.Holds(arrival->transform.Position())));
}

TEST_F(HidingLevelTest, EveryLabelShowsOneOfTheSevenTextsAndTheLampsMove) {
  std::set<int> numbers;
  for (Pictures* label : All<Pictures>()) {
    EXPECT_NE(label->GetGameObject().GetComponent<engine::TextMesh>(), nullptr) << label->GetGameObject().Name();
    EXPECT_NE(Pictures::TextFor(label->Number), nullptr) << label->GetGameObject().Name() << " has Number " << label->Number;
    numbers.insert(label->Number);
  }
  // The set drops duplicates, so labels may share a number, but each of 1 to 7 must occur and no
  // other may.
  EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  std::vector<LightChange*> fading = All<LightChange>();
  ASSERT_FALSE(fading.empty());
  for (LightChange* lamp : fading) EXPECT_NE(lamp->GetGameObject().GetComponent<engine::Light>(), nullptr);
  EXPECT_FALSE(All<RotateFlareHolder>().empty());
}

}  // namespace
}  // namespace game
