// Finding components by type (GetComponent and the casts behind it, which remember per class
// whether it is the type asked for) and handing an event to an object's behaviours.
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};

// An interface that is not a component, first among the bases, so a component pointer and a
// Tagged pointer to the same object differ.
class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual std::string Label() const = 0;
  int padding[4] = {};
};
class Named : public Tagged, public Behaviour {
 public:
  std::string Label() const override { return "named"; }
};

TEST(ComponentLookupTest, EachTypeFindsItsOwnClassAndWhatDerivesFromIt) {
  World world;
  GameObject* a = world.CreateObject("A");
  Round* round = a->AddComponent<Round>();
  Named* named = a->AddComponent<Named>();
  BoxCollider* box = a->AddComponent<BoxCollider>();

  // Asked twice each: the second answer comes from what the first one remembered.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    EXPECT_EQ(a->GetComponent<Round>(), round);
    EXPECT_EQ(a->GetComponent<Shape>(), round) << "a base finds the class derived from it";
    EXPECT_EQ(a->GetComponent<Square>(), nullptr) << "a sibling class is not a Square";
    EXPECT_EQ(a->GetComponent<Named>(), named) << "the pointer is moved past the other base";
    EXPECT_EQ(a->GetComponent<Behaviour>(), named);
    ASSERT_NE(a->GetComponent<Tagged>(), nullptr) << "an interface beside Component";
    EXPECT_EQ(a->GetComponent<Tagged>()->Label(), "named");
    EXPECT_EQ(a->GetComponent<Collider>(), box);
    EXPECT_EQ(a->GetComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(a->GetComponents<Component>().size(), 3u);
    EXPECT_EQ(a->GetComponents<Shape>(), std::vector<Shape*>{round});
  }

  // Another object of the same classes gets the same answers, and a class first seen later is
  // told apart from those already known.
  GameObject* b = world.CreateObject("B");
  Square* square = b->AddComponent<Square>();
  EXPECT_EQ(b->GetComponent<Shape>(), square);
  EXPECT_EQ(b->GetComponent<Round>(), nullptr);
  EXPECT_EQ(b->GetComponent<Named>(), nullptr);
  EXPECT_EQ(b->GetComponent<Tagged>(), nullptr);
  EXPECT_EQ(ComponentAs<Shape>(static_cast<Component*>(square)), square);
  EXPECT_EQ(ComponentAs<Round>(static_cast<const Component*>(square)), nullptr);
  EXPECT_EQ(ComponentAs<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentLookupTest, AComponentAddedOrRemovedWhileRunningIsFoundOrNotFromThen) {
  World world;
  GameObject* a = world.CreateObject("A");
  EXPECT_EQ(a->GetComponent<Round>(), nullptr);
  Round* first = a->AddComponent<Round>();
  EXPECT_EQ(a->GetComponent<Round>(), first);

  world.Destroy(first);
  EXPECT_EQ(a->GetComponent<Round>(), first) << "it is there until the end of the frame";
  Round* second = a->AddComponent<Round>();
  EXPECT_EQ(a->GetComponents<Round>(), (std::vector<Round*>{first, second}));
  world.EndFrame();
  EXPECT_EQ(a->GetComponent<Round>(), second);
  EXPECT_EQ(a->GetComponents<Round>(), std::vector<Round*>{second});

  // Made elsewhere and handed over, as the content loader does.
  auto made = std::make_unique<Square>();
  Square* square = made.get();
  a->AttachComponent(std::move(made), typeid(Square));
  EXPECT_EQ(a->GetComponent<Square>(), square);
  EXPECT_EQ(a->GetComponents<Shape>().size(), 2u);
  EXPECT_EQ(square->ClassNumber(), a->GetComponent<Square>()->ClassNumber());
  EXPECT_NE(square->ClassNumber(), second->ClassNumber());
}

// Writes each call into the journal it was given.
class Listener : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string name;
  std::function<void()> onCall;
  void OnMouseDown() override {
    journal->push_back(name);
    if (onCall) onCall();
  }
};

TEST(ComponentLookupTest, AnEventReachesEachActiveEnabledBehaviourOfTheObjectInOrder) {
  World world;
  GameObject* a = world.CreateObject("A");
  std::vector<std::string> journal;
  std::vector<Listener*> listeners;
  // More than an object usually has, so the list outgrows its room in place.
  for (int i = 0; i < 11; ++i) {
    if (i == 3) a->AddComponent<Round>();  // not a behaviour: not called
    Listener* l = a->AddComponent<Listener>();
    l->journal = &journal;
    l->name = "L" + std::to_string(i);
    listeners.push_back(l);
  }
  listeners[2]->SetEnabled(false);
  // The first one switches off the fifth (it does not hear this event) and destroys the tenth
  // (it does: it is there until the end of the frame).
  listeners[0]->onCall = [&] {
    listeners[4]->SetEnabled(false);
    world.Destroy(listeners[9]);
  };
  // The seventh adds a behaviour: it is not among those told this time.
  listeners[6]->onCall = [&] {
    Listener* late = a->AddComponent<Listener>();
    late->journal = &journal;
    late->name = "late";
  };

  ForEachBehaviour(*a, [](Behaviour& b) { b.OnMouseDown(); });
  EXPECT_EQ(journal, (std::vector<std::string>{"L0", "L1", "L3", "L5", "L6", "L7", "L8", "L9", "L10"}));

  journal.clear();
  listeners[0]->onCall = nullptr;
  listeners[6]->onCall = nullptr;
  world.EndFrame();
  ForEachBehaviour(*a, [](Behaviour& b) { b.OnMouseDown(); });
  EXPECT_EQ(journal, (std::vector<std::string>{"L0", "L1", "L3", "L5", "L6", "L7", "L8", "L10", "late"}));
}

}  // namespace
