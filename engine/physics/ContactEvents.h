#pragma once
// Trigger and collision bookkeeping: which collider pairs touch, which began or stopped
// touching in the last physics step, and delivering that to the behaviours of both objects.
// Pairs are remembered by the colliders' registration ids; a collider that leaves the world
// (disabled, deactivated, destroyed) ends its trigger overlaps at once, so the other side
// hears the exit while the collider still exists.
#include "engine/core/Events.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class ContactEvents {
 public:
  // One physics step's observations: every touching pair, once or more.
  void BeginStep();
  void ObserveTrigger(uint32_t idA, Collider* a, uint32_t idB, Collider* b);
  void ObserveContact(uint32_t idA, Collider* a, uint32_t idB, Collider* b, const Vec3& point,
                      const Vec3& normalOnB, const Vec3& velocityA, const Vec3& velocityB);
  // Compares with the previous step and queues enter/exit events.
  void EndStep();

  // A character controller touched `other` in a Move it did not touch in the one before.
  void ControllerContact(uint32_t idController, Collider* controller, uint32_t idOther, Collider* other,
                         const Vec3& point, const Vec3& normal, const Vec3& velocity);

  // The collider left the world: its overlaps end now (the other side hears the exit).
  void ColliderRemoved(uint32_t id);

  // Calls the behaviours; events whose objects went inactive or away are dropped.
  void Deliver();

  // While a scene is torn down nothing is told anything.
  void SetSuppressed(bool value);
  void Clear();

  size_t TriggerPairCount() const { return triggerPairs.size(); }

 private:
  struct Pair {
    uint64_t key;
    uint32_t idA, idB;
    Collider* a;
    Collider* b;
    Vec3 point{0}, normalOnB{0}, velocityA{0}, velocityB{0};
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
  struct Event {
    Kind kind;
    uint32_t selfId, otherId;
    Ref<Collider> self, other;
    Collision collision;
    bool dropped = false;
  };

  static uint64_t Key(uint32_t a, uint32_t b);
  static void Normalise(std::vector<Pair>& pairs);
  void QueueBoth(Kind kind, const Pair& p);
  void DeliverOne(const Event& e);

  std::vector<Pair> triggerPairs, contactPairs;      // touching after the last step
  std::vector<Pair> seenTriggers, seenContacts;      // gathered during the step
  std::vector<Event> pending;
  std::vector<Event> delivering;
  size_t deliverIndex = 0;
  bool suppressed = false;
};

}  // namespace engine
