// What the chapter-1 escape needs in the house as built from content/: the stun gun's parts,
// batteries and workbench, the radio and the escape car, each lying on something and within a
// tap's reach of where a player can walk.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshGate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/fixtures/ActionCar.h"
#include "game/fixtures/Battery.h"
#include "game/fixtures/PartPistol.h"
#include "game/fixtures/Pistol.h"
#include "game/fixtures/warbench.h"
#include "game/menus/RadioAchiv.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshPath;
using engine::Vec3;
using testing_support::GameContent;
using testing_support::TestWorld;

class Level1EscapeLayoutTest : public ::testing::Test {
 protected:
  // One load for the suite; no frame runs, so the level is seen as authored.
  static void SetUpTestSuite() {
    world = std::make_unique<TestWorld>(GameContent());
    loaded = (*world)->LoadSceneNow("level1");
    // Every door the player can open stands open for the paths below.
    for (GameObject* obj : W().AllObjects()) {
      for (auto* gate : obj->GetComponents<engine::NavMeshGate>()) gate->SetClosed(false);
    }
  }
  static void TearDownTestSuite() { world.reset(); }
  void SetUp() override { ASSERT_TRUE(loaded); }

  static engine::World& W() { return world->World(); }
  static GameObject* Named(const std::string& name) {
    GameObject* obj = W().FindIncludingInactive(name);
    EXPECT_NE(obj, nullptr) << "no object named " << name;
    return obj;
  }
  template <class T>
  static std::vector<GameObject*> Carrying() {
    std::vector<GameObject*> out;
    for (GameObject* obj : W().AllObjects()) {
      if (obj->GetComponent<T>()) out.push_back(obj);
    }
    return out;
  }

  // Walking from `from` towards `target`, the player ends within `reach` of it (straight-line,
  // from the middle of his 1.8 m body, as taps measure it).
  static ::testing::AssertionResult WithinReachOfTheWay(const Vec3& from, const GameObject& target, float reach) {
    Vec3 p = target.transform.Position();
    NavMeshPath path;
    if (!NavMesh::CalculatePath(W(), from, p, path) || path.corners.empty()) {
      return ::testing::AssertionFailure() << target.Name() << ": no path there";
    }
    Vec3 standing = path.corners.back() + Vec3(0, 0.9f, 0);
    // The walkable floor is shrunk by grandma's radius: a player gets 0.3 m further.
    float distance = engine::Distance(standing, p) - 0.3f;
    if (distance <= reach) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << target.Name() << " is " << distance << " m from where the way ends";
  }
  // Something solid right under the object's position, at its height.
  static bool LiesOnSomething(const GameObject& obj) {
    Vec3 p = obj.transform.Position();
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(p + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), 0.6f)) {
      if (!h.collider->isTrigger && &h.collider->GetGameObject() != &obj && std::fabs(h.point.y - p.y) < 0.03f) {
        return true;
      }
    }
    return false;
  }

  static std::unique_ptr<TestWorld> world;
  static bool loaded;
};

std::unique_ptr<TestWorld> Level1EscapeLayoutTest::world;
bool Level1EscapeLayoutTest::loaded = false;

TEST_F(Level1EscapeLayoutTest, TheGunsPartsAtLeastThreeBatteriesAndTheBenchLieWithinReach) {
  const Vec3 spawn = Named("SpawnPoint")->transform.Position();
  const Vec3 attic = Named("tp_ladder")->transform.Position();  // the attic, reached by the ladder
  std::vector<GameObject*> parts = Carrying<PartPistol>();
  std::vector<GameObject*> batteries = Carrying<Battery>();
  EXPECT_EQ(parts.size(), 2u);
  EXPECT_GE(batteries.size(), 3u);
  std::vector<GameObject*> pieces = parts;
  pieces.insert(pieces.end(), batteries.begin(), batteries.end());
  for (GameObject* piece : pieces) {
    SCOPED_TRACE(piece->Name());
    EXPECT_FALSE(piece->IsStatic());
    EXPECT_TRUE(LiesOnSomething(*piece)) << "floats or is buried";
    EXPECT_TRUE(WithinReachOfTheWay(spawn, *piece, 3.0f) || WithinReachOfTheWay(attic, *piece, 3.0f));
  }
  // The bench in the workshop, the gun in its place on the bench top.
  std::vector<GameObject*> benches = Carrying<warbench>();
  ASSERT_EQ(benches.size(), 1u);
  EXPECT_TRUE(WithinReachOfTheWay(spawn, *benches[0], 3.0f));
  GameObject* gun = Named("gm_Pistol");
  ASSERT_NE(gun, nullptr);
  EXPECT_NE(gun->GetComponent<Pistol>(), nullptr);
  EXPECT_TRUE(LiesOnSomething(*gun));
  EXPECT_TRUE(WithinReachOfTheWay(spawn, *gun, 3.0f));
  EXPECT_LT(engine::Distance(gun->transform.Position(), benches[0]->transform.Position()), 1.5f);
}

TEST_F(Level1EscapeLayoutTest, TheRadioPlaysInTheLivingRoomWithinReach) {
  std::vector<GameObject*> radios = Carrying<RadioAchiv>();
  ASSERT_EQ(radios.size(), 1u);
  auto* sound = radios[0]->GetComponent<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->loop);
  EXPECT_TRUE(sound->playOnAwake);
  EXPECT_FALSE(sound->clip.empty());
  EXPECT_TRUE(WithinReachOfTheWay(Named("SpawnPoint")->transform.Position(), *radios[0], 3.0f));
}

TEST_F(Level1EscapeLayoutTest, TheCarStandsInTheYardWithItsFrontWheelsAtTheHubs) {
  std::vector<GameObject*> cars = Carrying<ActionCar>();
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_TRUE(WithinReachOfTheWay(Named("SpawnPoint")->transform.Position(), *cars[0], 5.0f));
  struct Wheel {
    const char* wheel;
    const char* hub;
  };
  for (Wheel w : {Wheel{"NormalCar1_FrontLeftWheel", "WheelSpot_FrontLeft"},
                  Wheel{"NormalCar1_FrontRightWheel", "WheelSpot_FrontRight"}}) {
    SCOPED_TRACE(w.wheel);
    GameObject* wheel = Named(w.wheel);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->transform.IsChildOf(cars[0]->transform));
    EXPECT_LT(engine::Distance(wheel->transform.Position(), Named(w.hub)->transform.Position()), 0.01f);
  }
}

}  // namespace
}  // namespace game
