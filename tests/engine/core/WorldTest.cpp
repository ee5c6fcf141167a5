/*
 * Checks how a world's objects live from frame to frame: finding, activating, destroying,
 * parenting, loading scenes and copying prefabs, together with the clock, delayed calls,
 * coroutines, random numbers and systems. Tests on the fixture start from a freshly loaded scene
 * "first" and read the counters of single probes or the journal that the probes share. They then
 * run frames of a chosen length, because starts, destruction and scene changes wait for a point in
 * the frame. The hierarchy and system tests build a bare World of their own instead.
 */
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "tests/support/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::FixtureContent;
using testing_support::LifecycleProbe;
using testing_support::TestWorld;

namespace {

class WorldTest : public ::testing::Test {
 protected:
  // The journal is static and outlives each test, so it is emptied first; it must happen before
  // the load, which itself writes the Awake and OnEnable entries some tests read. If the load
  // fails, the test body does not run.
  void SetUp() override {
    LifecycleProbe::Journal().clear();
    ASSERT_TRUE(w->LoadSceneNow("first"));
  }
  TestWorld w{FixtureContent("core")};
};

TEST_F(WorldTest, FindSkipsInactiveObjectsAndTheirChildren) {
  EXPECT_NE(w->Find("Player"), nullptr);
  EXPECT_EQ(w->Find("Hidden"), nullptr);
  EXPECT_NE(w->FindIncludingInactive("Hidden"), nullptr);

  GameObject* parent = w->Find("Parent");
  ASSERT_NE(w->Find("Child"), nullptr);
  // The one tagged object is Parent or lies below it, as the search comes back empty once Parent
  // is switched off.
  EXPECT_EQ(w->FindGameObjectsWithTag("Marker").size(), 1u);
  parent->SetActive(false);
  EXPECT_EQ(w->Find("Child"), nullptr) << "a child of an inactive parent is inactive";
  EXPECT_TRUE(w->FindGameObjectsWithTag("Marker").empty());
  parent->SetActive(true);
  EXPECT_NE(w->Find("Child"), nullptr);
}

TEST_F(WorldTest, FindFollowsRenamesAndRetags) {
  GameObject* keeper = w->Find("Keeper");
  keeper->SetName("infobox");
  // The old name must stop matching as well as the new one start, so a lookup that remembers names
  // has to follow SetName.
  EXPECT_EQ(w->Find("Keeper"), nullptr);
  EXPECT_EQ(w->Find("infobox"), keeper);
  keeper->SetTag("Bot");
  EXPECT_EQ(w->FindWithTag("Bot"), keeper);
}

TEST_F(WorldTest, DestroyedObjectExistsUntilTheEndOfTheFrame) {
  GameObject* keeper = w->Find("Keeper");
  // The Ref turns false when its object is gone, whereas the plain pointer would dangle; after
  // EndFrame keeper may not be dereferenced.
  Ref<GameObject> ref(keeper);
  w->Destroy(keeper);
  EXPECT_TRUE(ref) << "still there within the frame";
  EXPECT_EQ(w->Find("Keeper"), keeper);
  w->EndFrame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(w->Find("Keeper"), nullptr);
  auto& j = LifecycleProbe::Journal();
  // The hooks are searched for anywhere in the journal, so their order relative to each other is
  // not checked here.
  EXPECT_NE(std::find(j.begin(), j.end(), "Keeper:OnDisable"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "Keeper:OnDestroy"), j.end());
}

TEST_F(WorldTest, DestroyingAParentTakesItsChildren) {
  Ref<GameObject> child(w->Find("Child"));
  w->Destroy(w->Find("Parent"));
  // Only the parent was handed to Destroy; the child goes in the same end of frame.
  w.Run(1);
  EXPECT_FALSE(child);
}

TEST_F(WorldTest, StartRunsOnceBeforeTheFirstUpdateAlsoForObjectsMadeMidFrame) {
  auto* player = w->Find("Player")->GetComponent<LifecycleProbe>();
  EXPECT_EQ(player->starts, 0) << "Start waits for the first frame";
  w.Run(1);
  EXPECT_EQ(player->starts, 1);
  EXPECT_EQ(player->updates, 1);

  // Made during a frame (here: after the frame's updates), it starts before its own first update.
  GameObject* late = w->CreateObject("Late");
  auto* probe = late->AddComponent<LifecycleProbe>();
  EXPECT_EQ(probe->starts, 0);
  w.Run(3);
  EXPECT_EQ(probe->starts, 1);
  // Three frames give three updates, so Start and the first update fall in the same frame, with
  // none lost to waiting.
  EXPECT_EQ(probe->updates, 3);
  EXPECT_EQ(player->starts, 1);

  // An inactive object's behaviour starts when it is first activated.
  auto* hidden = w->FindIncludingInactive("Hidden")->GetComponent<LifecycleProbe>();
  w.Run(2);
  EXPECT_EQ(hidden->starts, 0);
  w->FindIncludingInactive("Hidden")->SetActive(true);
  w.Run(1);
  EXPECT_EQ(hidden->starts, 1);
  EXPECT_EQ(hidden->updates, 1);

  // Switched off before its first frame, object or behaviour, and on again frames later: it
  // starts then, once.
  GameObject* brief = w->CreateObject("Brief");
  auto* briefProbe = brief->AddComponent<LifecycleProbe>();
  brief->SetActive(false);
  // Added to an object that is already active and running, so here it is the behaviour's own
  // switch, not the object's, that holds back Start.
  auto* switched = late->AddComponent<LifecycleProbe>();
  switched->SetEnabled(false);
  w.Run(3);
  EXPECT_EQ(briefProbe->starts, 0);
  EXPECT_EQ(switched->starts, 0);
  brief->SetActive(true);
  switched->SetEnabled(true);
  w.Run(2);
  EXPECT_EQ(briefProbe->starts, 1);
  // Two frames since switching on give two updates; the three frames spent switched off are not
  // made up for.
  EXPECT_EQ(briefProbe->updates, 2);
  EXPECT_EQ(switched->starts, 1);
  EXPECT_EQ(switched->updates, 2);
}

TEST_F(WorldTest, AwakeOfASceneRunsAfterEveryObjectExists) {
  auto& j = LifecycleProbe::Journal();
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "Player:Awake");
  // OnEnable follows its own object's Awake directly, before the journal shows a hook of another
  // object.
  EXPECT_EQ(j[1], "Player:OnEnable");
  // The hidden object gets no Awake until it is activated.
  EXPECT_EQ(std::count(j.begin(), j.end(), "Hidden:Awake"), 0);
  // The reference field found the inactive object by name.
  EXPECT_EQ(w->Find("Player")->GetComponent<LifecycleProbe>()->target.Get(), w->FindIncludingInactive("Hidden"));
}

TEST_F(WorldTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  GameObject* keeper = w->Find("Keeper");
  w->DontDestroyOnLoad(keeper);
  // Held as a Ref because the scene change destroys the player, and the test has to ask afterwards
  // whether it is gone.
  Ref<GameObject> player(w->Find("Player"));
  w->LoadScene(1);
  EXPECT_EQ(w->ActiveScene().name, "first") << "nothing changes before the end of the frame";
  EXPECT_TRUE(player);
  w.Run(1);
  EXPECT_EQ(w->ActiveScene().name, "second");
  EXPECT_EQ(w->ActiveScene().buildIndex, 1);
  EXPECT_FALSE(player);
  // The very same object, not one of the same name made anew by the second scene.
  EXPECT_EQ(w->Find("Keeper"), keeper);
  EXPECT_NE(w->Find("Newcomer"), nullptr);
  // Scenes can be asked for by name as well as by build index, and both wait for the end of the
  // frame.
  w->LoadScene("first");
  w.Run(1);
  EXPECT_EQ(w->ActiveScene().buildIndex, 0);
  EXPECT_EQ(w->Find("Newcomer"), nullptr);
}

TEST_F(WorldTest, LongFramesRunSeveralFixedStepsAndShortOnesSome) {
  auto* player = w->Find("Player")->GetComponent<LifecycleProbe>();
  w.Run(1, 0.1f);
  // 0.1 s holds five steps of 0.02 s.
  EXPECT_EQ(player->fixedUpdates, 5);
  // 60 frames of 1/60 s make one second: fifty steps of 0.02 s.
  w.Run(60, 1.0f / 60.0f);
  EXPECT_EQ(player->fixedUpdates, 55);
  // A hitch is counted as at most a third of a second.
  w.Run(1, 5.0f);
  // A third of a second holds 16 whole steps of 0.02 s (0.32 s); the remaining 0.013 s is too
  // short for another.
  EXPECT_EQ(player->fixedUpdates, 55 + 16);
}

TEST_F(WorldTest, TimeScaleZeroStopsTheClockAndTheFixedSteps) {
  auto* player = w->Find("Player")->GetComponent<LifecycleProbe>();
  w.Run(10, 0.02f);
  float before = w->time.time();
  int steps = player->fixedUpdates;
  w->time.timeScale = 0;
  w.Run(30, 0.02f);
  EXPECT_EQ(w->time.time(), before);
  EXPECT_EQ(w->time.deltaTime(), 0.0f);
  EXPECT_EQ(player->fixedUpdates, steps);
  // The ten frames before the stop make about 0.2 s and the thirty after it another 0.6 s, so
  // unscaled time stands near 0.8 against a limit near 0.7.
  EXPECT_GT(w->time.unscaledTime(), before + 0.5f) << "real time goes on";
  EXPECT_EQ(player->updates, 40) << "updates still run";
  w->time.timeScale = 1;
  w.Run(1, 0.02f);
  // One frame of one step's length runs one step: the stopped time has left no backlog to catch up
  // on.
  EXPECT_EQ(player->fixedUpdates, steps + 1);
}

TEST_F(WorldTest, DelayedCallsRunOnceTheirTimeHasComeAndDieWithTheirOwner) {
  auto* player = w->Find("Player")->GetComponent<LifecycleProbe>();
  auto* keeper = w->Find("Keeper")->GetComponent<LifecycleProbe>();
  int fired = 0, orphan = 0;
  player->Invoke(1.0f, [&] { ++fired; });
  keeper->Invoke(1.0f, [&] { ++orphan; });
  // The keeper is gone at the end of the first frame, long before its call is due at one second.
  w->Destroy(&keeper->GetGameObject());
  w.RunSeconds(0.98f, 0.02f);
  EXPECT_EQ(fired, 0);
  // Brings the total to 1.02 s, just past the due time; the margin on both sides keeps rounding of
  // the summed frames from deciding the result.
  w.RunSeconds(0.04f, 0.02f);
  EXPECT_EQ(fired, 1);
  w.RunSeconds(2.0f, 0.02f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(orphan, 0);
}

// Each step of the counter marks one more stretch that has run: 1 at the call, 2 after the four
// seconds, 3 a frame later. The counter is held by reference across the waits, so the caller's int
// must outlive the sequence.
Coroutine WaitThenCount(int& counter) {
  ++counter;
  co_await WaitForSeconds{4.0f};
  ++counter;
  co_await NextFrame{};
  ++counter;
}

TEST_F(WorldTest, TimedSequencesWaitInGameTime) {
  auto* player = w->Find("Player")->GetComponent<LifecycleProbe>();
  int counter = 0;
  player->StartCoroutine(WaitThenCount(counter));
  EXPECT_EQ(counter, 1) << "runs at once up to its first wait";
  w.RunSeconds(3.9f, 0.1f);
  EXPECT_EQ(counter, 1);
  w.RunSeconds(0.1f, 0.1f);
  // 3.9 s and 0.1 s complete the four seconds. The count is 2 and not 3 because NextFrame does not
  // resume within the frame that reached it.
  EXPECT_EQ(counter, 2);
  w.Run(1);
  EXPECT_EQ(counter, 3);

  // Deactivating the owner ends the sequence.
  int other = 0;
  player->StartCoroutine(WaitThenCount(other));
  player->GetGameObject().SetActive(false);
  // Five seconds would be enough for the four second wait, so a count still at 1 shows that the
  // sequence ended and was not merely waiting.
  w.RunSeconds(5.0f, 0.1f);
  EXPECT_EQ(other, 1);
}

TEST_F(WorldTest, InstantiateRunsAwakeAtOnceAndCopiesTheWholePrefab) {
  // Emptied again so that the front entry below comes from Instantiate and not from the scene
  // load.
  LifecycleProbe::Journal().clear();
  GameObject* copy = w->Instantiate("Props/crate", Vec3(1, 2, 3), IdentityQuat());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "crate(Clone)");
  EXPECT_EQ(LifecycleProbe::Journal().front(), "crate(Clone):Awake");
  EXPECT_EQ(copy->transform.Position(), Vec3(1, 2, 3));
  ASSERT_NE(copy->transform.Find("Lid"), nullptr);
  // The copy stands at y = 2, so the lid sits 0.5 above its root: the position given moves the
  // whole prefab, children included.
  EXPECT_NEAR(copy->transform.Find("Lid")->Position().y, 2.5f, 1e-5f);
  EXPECT_EQ(w->Instantiate("Props/nothing"), nullptr);
  // The prefab copy in the scene kept its components and took the scene's changes.
  GameObject* crate = w->Find("Crate");
  auto probes = crate->GetComponents<LifecycleProbe>();
  // Exactly one: the scene's changes are written into the prefab's own probe and do not add a
  // second beside it.
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]->label, "changed");
  EXPECT_FLOAT_EQ(probes[0]->speed, 1.5f) << "fields not written keep their defaults";
}

TEST_F(WorldTest, SetParentKeepsWorldOrLocalPlacement) {
  GameObject* parent = w->Find("Parent");  // at (10,0,0), turned 90° to the right
  GameObject* child = w->Find("Child");    // local (0,0,1)
  // The parent's turn maps local +z to world +x, so one metre ahead of x = 10 is x = 11.
  EXPECT_NEAR(child->transform.Position().x, 11.0f, 1e-5f);
  GameObject* loose = w->CreateObject("Loose");
  loose->transform.SetPosition(Vec3(0, 0, 0));
  // With true the world position stays and the local one is worked out anew: the origin lies at
  // (-10, 0, 0) from the parent, which is z = -10 in its turned axes.
  loose->transform.SetParent(&parent->transform, true);
  EXPECT_NEAR(Distance(loose->transform.Position(), Vec3(0)), 0.0f, 1e-5f);
  EXPECT_NEAR(loose->transform.LocalPosition().z, -10.0f, 1e-4f) << "ten metres behind the parent, which faces +x";
  GameObject* kept = w->CreateObject("Kept");
  kept->transform.SetLocalPosition(Vec3(0, 0, 2));
  // With false the local (0, 0, 2) stays and the world position changes, to x = 10 + 2 = 12.
  kept->transform.SetParent(&parent->transform, false);
  EXPECT_NEAR(Distance(kept->transform.Position(), Vec3(12, 0, 0)), 0.0f, 1e-4f);
  // Moving the parent moves the children.
  parent->transform.SetPosition(Vec3(0, 5, 0));
  EXPECT_NEAR(child->transform.Position().y, 5.0f, 1e-5f);
}

TEST(RandomTest, IntegerRangesExcludeTheirUpperBound) {
  Random r;
  r.Seed(7);
  bool sawMin = false, sawTop = false;
  // With three possible values, 2000 draws leave practically no chance of missing one, and the
  // fixed seed makes each run the same.
  for (int i = 0; i < 2000; ++i) {
    int n = r.Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    sawMin = sawMin || n == 0;
    sawTop = sawTop || n == 2;
  }
  EXPECT_TRUE(sawMin && sawTop);
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower bound";
  Random a, b;
  a.Seed(42);
  b.Seed(42);
  // Two generators drawn from in turn agree only if each keeps its own state.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "a seed repeats a run";
}

}  // namespace

// Activation hooks that move objects while their parent's children are being walked: the moves
// wait until the walk is over, every child hears its hooks once, nothing dangles.
namespace {

// Counts its OnEnable calls and then runs a hook set per instance. The hook is given the behaviour
// itself, so it can move its own object.
class MovesOnEnable : public Behaviour {
 public:
  std::function<void(MovesOnEnable&)> onEnable;
  int enables = 0;
  void OnEnable() override {
    ++enables;
    if (onEnable) onEnable(*this);
  }
};

}  // namespace

TEST(HierarchyTest, ChildrenMovedByActivationHooksMoveAfterTheWalk) {
  World world;
  GameObject* parent = world.CreateObject("Parent");
  GameObject* elsewhere = world.CreateObject("Elsewhere");
  // Switched off before the children arrive, so that they are not enabled while being set up and
  // their hooks are in place for the one SetActive(true) below.
  parent->SetActive(false);
  std::vector<MovesOnEnable*> kids;
  for (int i = 0; i < 4; ++i) {
    GameObject* kid = world.CreateObject("Kid" + std::to_string(i));
    kid->transform.SetParent(&parent->transform);
    kids.push_back(kid->AddComponent<MovesOnEnable>());
  }
  // The first child leaves for another parent and the second brings a new sibling in, both
  // while the parent's children are walked.
  kids[0]->onEnable = [&](MovesOnEnable& self) {
    self.GetTransform().SetParent(&elsewhere->transform);
    EXPECT_EQ(self.GetTransform().Parent(), &parent->transform) << "not yet: the walk goes on";
  };
  kids[1]->onEnable = [&](MovesOnEnable&) {
    world.CreateObject("Newcomer")->transform.SetParent(&parent->transform);
  };

  parent->SetActive(true);
  // Includes the child that left: its move, put off until the walk was over, neither skips its
  // OnEnable nor brings a second one.
  for (MovesOnEnable* kid : kids) EXPECT_EQ(kid->enables, 1) << kid->GetGameObject().Name();
  EXPECT_EQ(kids[0]->GetTransform().Parent(), &elsewhere->transform);
  ASSERT_NE(world.Find("Newcomer"), nullptr);
  EXPECT_EQ(world.Find("Newcomer")->transform.Parent(), &parent->transform);
  EXPECT_EQ(parent->transform.ChildCount(), 4);  // three kids and the newcomer
  // The mark that puts moves off must be cleared after the walk, or later SetParent calls would go
  // on waiting.
  EXPECT_FALSE(parent->transform.ChildrenWalked());
}

TEST(HierarchyTest, AParentCycleIsRefusedWithAnError) {
  World world;
  GameObject* top = world.CreateObject("Top");
  GameObject* middle = world.CreateObject("Middle");
  GameObject* bottom = world.CreateObject("Bottom");
  middle->transform.SetParent(&top->transform);
  bottom->transform.SetParent(&middle->transform);
  std::vector<std::string> errors;
  auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
    // The line is a view, so its text is copied into a string to be read after the call.
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // Top is already above Bottom through Middle, so this would close a ring; the next call is the
  // shortest ring, an object as its own parent.
  top->transform.SetParent(&bottom->transform);
  top->transform.SetParent(&top->transform);
  // Put back before the checks: the sink refers to the local errors, and a failing ASSERT leaves
  // the test at once.
  Log::SetSink(previous);
  EXPECT_EQ(top->transform.Parent(), nullptr);
  EXPECT_EQ(bottom->transform.Parent(), &middle->transform);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"Bottom\" is \"Top\" or below it"), std::string::npos) << errors[0];
}

namespace {
// Counts the frame's fixed steps it was given, under its own name.
class CountingSystem : public System {
 public:
  explicit CountingSystem(int id) : id(id) {}
  void FixedStep(World&) override { ++steps; }
  int id;
  int steps = 0;
};
// Derives from the other system so that a lookup by type could confuse the two.
class OtherSystem : public CountingSystem {
 public:
  OtherSystem() : CountingSystem(99) {}
};
class NeverAdded : public System {};
}  // namespace

TEST(SystemsTest, EachSystemIsFoundByItsTypeAndEveryOneRuns) {
  World world;
  auto* first = world.AddSystem(std::make_unique<CountingSystem>(1));
  auto* second = world.AddSystem(std::make_unique<CountingSystem>(2));
  auto* other = world.AddSystem(std::make_unique<OtherSystem>());
  EXPECT_EQ(world.GetSystem<CountingSystem>(), first) << "the first of a type is the one found";
  EXPECT_EQ(world.GetSystem<OtherSystem>(), other) << "by its own type, not a base's";
  EXPECT_EQ(world.GetSystem<NeverAdded>(), nullptr);
  world.Step(0.02f);
  // 0.02 s is one fixed step, so each of the three adds one, also the second CountingSystem, which
  // GetSystem does not return.
  EXPECT_EQ(first->steps + second->steps + other->steps, 3);

  World another;  // a type's place is the same in every world; this one holds none yet
  EXPECT_EQ(another.GetSystem<CountingSystem>(), nullptr);
  auto* own = another.AddSystem(std::make_unique<OtherSystem>());
  EXPECT_EQ(another.GetSystem<OtherSystem>(), own);
  // The OtherSystem held here is a CountingSystem by inheritance, yet asking for the base finds
  // nothing. The first world could not show this, as it holds real ones.
  EXPECT_EQ(another.GetSystem<CountingSystem>(), nullptr);
}
