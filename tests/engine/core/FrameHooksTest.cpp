// The frame's hooks (FixedUpdate, Update, LateUpdate) reach exactly the behaviours that have
// them, in the order the behaviours were made, as behaviours come and go; the world keeps a
// list per hook of the classes that have one of their own.
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

std::vector<std::string> journal;

// Journals its own name with the hook, for each hook it has.
class Traced : public Behaviour {
 public:
  std::string name;
  void Note(const char* hook) { journal.push_back(name + "." + hook); }
};
class UpdateOnly : public Traced {
 public:
  void Update() override { Note("Update"); }
};
class FixedOnly : public Traced {
 public:
  void FixedUpdate() override { Note("Fixed"); }
};
class LateOnly : public Traced {
 public:
  void LateUpdate() override { Note("Late"); }
};
class AllThree : public UpdateOnly {
 public:
  void FixedUpdate() override { Note("Fixed"); }
  void LateUpdate() override { Note("Late"); }
};
class InheritsUpdate : public UpdateOnly {};  // its base's Update is its Update
class HidesItsUpdate : public Traced {
 public:
  static void Bind(TypeBuilder<HidesItsUpdate>&) {}

 private:
  void Update() override { Note("Update"); }
};
class NoHooks : public Traced {};

constexpr unsigned kFixed = FrameHookBit(FrameHook::FixedUpdate);
constexpr unsigned kUpdate = FrameHookBit(FrameHook::Update);
constexpr unsigned kLate = FrameHookBit(FrameHook::LateUpdate);
static_assert(FrameHooksOf<UpdateOnly>() == kUpdate);
static_assert(FrameHooksOf<FixedOnly>() == kFixed);
static_assert(FrameHooksOf<LateOnly>() == kLate);
static_assert(FrameHooksOf<AllThree>() == (kFixed | kUpdate | kLate));
static_assert(FrameHooksOf<InheritsUpdate>() == kUpdate);
static_assert(FrameHooksOf<NoHooks>() == 0);
static_assert((FrameHooksOf<HidesItsUpdate>() & kUpdate) != 0, "what cannot be seen counts as a hook");

class FrameHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  template <class T>
  T* Add(const std::string& name) {
    T* b = world.CreateObject(name)->AddComponent<T>();
    b->name = name;
    return b;
  }
  // One frame of exactly one fixed step, its journal.
  std::vector<std::string> Frame() {
    journal.clear();
    world.Step(world.time.fixedDeltaTime);
    return journal;
  }
  World world;
};

TEST_F(FrameHooksTest, EachHookReachesTheBehavioursThatHaveItInTheOrderTheyWereMade) {
  Add<LateOnly>("late");
  Add<AllThree>("all");
  Add<NoHooks>("none");
  Add<UpdateOnly>("update");
  Add<InheritsUpdate>("inherits");
  Add<FixedOnly>("fixed");
  Add<HidesItsUpdate>("hidden");
  // Made where its class is not known, as a loader hands components over: every hook is
  // called (Traced has Behaviour's own, which do nothing).
  auto made = std::make_unique<UpdateOnly>();
  made->name = "handed";
  world.CreateObject("handed")->AttachComponent(std::move(made), typeid(UpdateOnly));
  // Made by the content's factory, which knows the class.
  if (!Types().Find("HidesItsUpdate")) Types().Add<HidesItsUpdate>("HidesItsUpdate");
  auto byName = Types().Find("HidesItsUpdate")->create();
  static_cast<HidesItsUpdate&>(*byName).name = "registered";
  world.CreateObject("registered")->AttachComponent(std::move(byName), typeid(HidesItsUpdate));

  const std::vector<std::string> expected = {
      "all.Fixed",       "fixed.Fixed",        // fixed step
      "all.Update",      "update.Update",      "inherits.Update", "hidden.Update",
      "handed.Update",   "registered.Update",  // Update
      "late.Late",       "all.Late",           // LateUpdate
  };
  EXPECT_EQ(Frame(), expected);
  EXPECT_EQ(Frame(), expected) << "the second frame as the first";
}

// Each Update runs `then` once after journalling, if set.
class Meddler : public UpdateOnly {
 public:
  std::function<void()> then;
  void Update() override {
    UpdateOnly::Update();
    if (auto once = std::move(then)) {
      then = nullptr;
      once();
    }
  }
};

TEST_F(FrameHooksTest, BehavioursThatComeGoOrAreSwitchedOffKeepTheOthersInTheirPlaces) {
  std::vector<UpdateOnly*> u;
  for (int i = 0; i < 6; ++i) u.push_back(Add<UpdateOnly>("u" + std::to_string(i)));
  Add<AllThree>("all");
  Meddler* meddler = Add<Meddler>("m");
  auto updates = [](std::vector<std::string> names) {
    std::vector<std::string> frame{"all.Fixed"};
    for (auto& n : names) frame.push_back(n + ".Update");
    frame.push_back("all.Late");
    return frame;
  };
  EXPECT_EQ(Frame(), updates({"u0", "u1", "u2", "u3", "u4", "u5", "all", "m"}));

  // Destroyed: still there to the end of the frame, then the lists close up in order.
  world.Destroy(&u[1]->GetGameObject());
  world.Destroy(u[3]);
  EXPECT_EQ(Frame(), updates({"u0", "u1", "u2", "u3", "u4", "u5", "all", "m"}));
  EXPECT_EQ(Frame(), updates({"u0", "u2", "u4", "u5", "all", "m"}));

  // After the lists closed up: one made mid-frame waits for the next frame and comes last; one
  // destroyed mid-frame goes at its end, and no other with it.
  meddler->then = [&] {
    Add<UpdateOnly>("late");
    world.Destroy(u[4]);
  };
  EXPECT_EQ(Frame(), updates({"u0", "u2", "u4", "u5", "all", "m"}));
  EXPECT_EQ(Frame(), updates({"u0", "u2", "u5", "all", "m", "late"}));

  // Switched off, a behaviour or its object, it is skipped at once; on again, in its place.
  u[2]->SetEnabled(false);
  u[5]->GetGameObject().SetActive(false);
  EXPECT_EQ(Frame(), updates({"u0", "all", "m", "late"}));
  u[2]->SetEnabled(true);
  u[5]->GetGameObject().SetActive(true);
  EXPECT_EQ(Frame(), updates({"u0", "u2", "u5", "all", "m", "late"}));
}

}  // namespace
