/*
 * Turns the overlaps and contacts of a physics step into enter and exit events and hands them to
 * the behaviours on both sides. BeginStep, the Observe calls and EndStep run in that order;
 * EndStep compares the pairs seen with those of the step before and queues the differences in
 * pending, which Deliver empties later. Controller contacts go straight into the queue. Handlers
 * may remove colliders while events go out, so events carry Refs that are looked up again before
 * use.
 */
#include "engine/physics/ContactEvents.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

// The same key for both orders, with the smaller id in the upper half: (7, 3) and (3, 7) both give
// 3 * 2^32 + 7. The cast comes before the shift because a 32-bit value cannot be shifted by 32.
uint64_t ContactEvents::Key(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

// Clears only this step's lists; triggerPairs and contactPairs still hold the last step for
// EndStep to compare with.
void ContactEvents::BeginStep() {
  seenTriggers.clear();
  seenContacts.clear();
}

void ContactEvents::ObserveTrigger(uint32_t idA, Collider* a, uint32_t idB, Collider* b) {
  if (idA == idB) return;
  if (idA > idB) {
    std::swap(idA, idB);
    std::swap(a, b);
  }
  seenTriggers.push_back({Key(idA, idB), idA, idB, a, b});
}

void ContactEvents::ObserveContact(uint32_t idA, Collider* a, uint32_t idB, Collider* b, const Vec3& point,
                                   const Vec3& normalOnB, const Vec3& velocityA, const Vec3& velocityB) {
  if (idA == idB) return;
  Pair p{Key(idA, idB), idA, idB, a, b, point, normalOnB, velocityA, velocityB};
  if (idA > idB) {
    // Trading sides also turns the normal round: ids (9, 4) with normal (0, 1, 0) are stored as
    // (4, 9) with (0, -1, 0), and the velocities change places.
    p = {p.key, idB, idA, b, a, point, -normalOnB, velocityB, velocityA};
  }
  seenContacts.push_back(p);
}

// Leaves one pair per key, however often it was observed. std::unique drops only neighbours, so
// the sort must come first.
void ContactEvents::Normalise(std::vector<Pair>& pairs) {
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
              pairs.end());
}

void ContactEvents::EndStep() {
  Normalise(seenTriggers);
  Normalise(seenContacts);
  // Both lists are sorted by key: walk them together.
  size_t i = 0, j = 0;
  // With keys {2, 5} from the last step and {5, 8} from this one, the walk queues an exit for 2,
  // passes over 5 and queues an enter for 8.
  while (i < seenTriggers.size() || j < triggerPairs.size()) {
    if (j == triggerPairs.size() || (i < seenTriggers.size() && seenTriggers[i].key < triggerPairs[j].key)) {
      QueueBoth(Kind::TriggerEnter, seenTriggers[i++]);
    } else if (i == seenTriggers.size() || triggerPairs[j].key < seenTriggers[i].key) {
      QueueBoth(Kind::TriggerExit, triggerPairs[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  triggerPairs.swap(seenTriggers);
  i = j = 0;
  for (const Pair& p : seenContacts) {
    while (j < contactPairs.size() && contactPairs[j].key < p.key) ++j;
    // Contacts have no exit event. A lasting contact stays quiet, and one that was absent for a
    // step counts as new.
    if (j == contactPairs.size() || contactPairs[j].key != p.key) QueueBoth(Kind::CollisionEnter, p);
  }
  contactPairs.swap(seenContacts);
}

// Follows the raw collider pointers in the pair, which for an exit date from an earlier step. A
// collider therefore has to go through ColliderRemoved before it is destroyed.
void ContactEvents::QueueBoth(Kind kind, const Pair& p) {
  // The pair lists are still updated while suppressed, so a pair that began then gets no late
  // enter afterwards.
  if (suppressed) return;
  Event toA{kind, p.idA, p.idB, Ref<Collider>(p.a), Ref<Collider>(p.b), {}};
  // Velocity is relative to the other side: with A at (3, 0, 0) and B at (1, 0, 0), A is told (2,
  // 0, 0) and B (-2, 0, 0).
  toA.collision = {p.b, &p.b->GetGameObject(), p.point, p.normalOnB, p.velocityA - p.velocityB};
  Event toB{kind, p.idB, p.idA, Ref<Collider>(p.b), Ref<Collider>(p.a), {}};
  toB.collision = {p.a, &p.a->GetGameObject(), p.point, -p.normalOnB, p.velocityB - p.velocityA};
  pending.push_back(std::move(toA));
  pending.push_back(std::move(toB));
}

// Compares with no earlier pairs, so each call queues an event for both sides, even for a contact
// that lasts.
void ContactEvents::ControllerContact(uint32_t idController, Collider* controller, uint32_t idOther,
                                      Collider* other, const Vec3& point, const Vec3& normal,
                                      const Vec3& velocity) {
  if (suppressed) return;
  Event toController{Kind::CollisionEnter, idController, idOther, Ref<Collider>(controller),
                     Ref<Collider>(other), {}};
  toController.collision = {other, &other->GetGameObject(), point, normal, velocity};
  Event toOther{Kind::CollisionEnter, idOther, idController, Ref<Collider>(other),
                Ref<Collider>(controller), {}};
  toOther.collision = {controller, &controller->GetGameObject(), point, -normal, -velocity};
  pending.push_back(std::move(toController));
  pending.push_back(std::move(toOther));
}

void ContactEvents::ColliderRemoved(uint32_t id) {
  auto involves = [id](const Pair& p) { return p.idA == id || p.idB == id; };
  contactPairs.erase(std::remove_if(contactPairs.begin(), contactPairs.end(), involves), contactPairs.end());
  std::vector<Pair> ended;
  for (const Pair& p : triggerPairs) {
    if (involves(p)) ended.push_back(p);
  }
  if (ended.empty()) return;
  // The ended pairs are copied out and erased before the first handler runs, since a handler may
  // remove another collider and change this list.
  triggerPairs.erase(std::remove_if(triggerPairs.begin(), triggerPairs.end(), involves), triggerPairs.end());
  for (const Pair& p : ended) {
    bool removedIsA = p.idA == id;
    uint32_t otherId = removedIsA ? p.idB : p.idA;
    Collider* removed = removedIsA ? p.a : p.b;
    Collider* other = removedIsA ? p.b : p.a;
    // An enter not yet delivered never happened for its receiver: drop it and skip the exit.
    bool otherStillWaiting = false;
    auto dropEnters = [&](std::vector<Event>& list, size_t from) {
      for (size_t k = from; k < list.size(); ++k) {
        Event& e = list[k];
        if (e.dropped || e.kind != Kind::TriggerEnter) continue;
        if (e.selfId == otherId && e.otherId == id) {
          e.dropped = true;
          otherStillWaiting = true;
        } else if (e.selfId == id && e.otherId == otherId) {
          e.dropped = true;
        }
      }
    };
    dropEnters(pending, 0);
    // Events up to deliverIndex have already been handed out, so only later ones can be withdrawn.
    // They are marked, not erased, to keep the index right.
    dropEnters(delivering, deliverIndex + 1);
    if (otherStillWaiting || suppressed) continue;
    Event exit{Kind::TriggerExit, otherId, id, Ref<Collider>(other), Ref<Collider>(removed), {}};
    // Sent at once, and only to the side that stays: a queued exit would be lost if the removed
    // collider's Ref no longer resolved.
    DeliverOne(exit);
  }
}

void ContactEvents::Deliver() {
  if (suppressed) {
    pending.clear();
    return;
  }
  // Behaviours may cause more events (a controller moved in a handler); a few rounds at most.
  for (int round = 0; round < 4 && !pending.empty(); ++round) {
    // Events queued by handlers collect in pending for the next round; what is left after the
    // fourth waits for the next call.
    delivering = std::move(pending);
    pending.clear();
    for (deliverIndex = 0; deliverIndex < delivering.size(); ++deliverIndex) {
      if (delivering[deliverIndex].dropped) continue;
      Event e = delivering[deliverIndex];
      DeliverOne(e);
    }
    delivering.clear();
    deliverIndex = 0;
  }
}

namespace {

bool Alive(const GameObject& go) { return go.ActiveInHierarchy() && !go.IsDestroyPending(); }

}  // namespace

void ContactEvents::DeliverOne(const Event& e) {
  Collider* self = e.self.Get();
  Collider* other = e.other.Get();
  if (!self || !other) return;
  GameObject& go = self->GetGameObject();
  if (!Alive(go)) return;
  // An exit reaches its receiver even when the other side is going away; enters need both.
  if (e.kind != Kind::TriggerExit && !Alive(other->GetGameObject())) return;
  GameObject* bodyObject = nullptr;
  // A body on an ancestor object hears of the event too. One on the collider's own object is left
  // out, or its behaviours would be called twice.
  if (Rigidbody* rb = self->AttachedRigidbody(); rb && &rb->GetGameObject() != &go) bodyObject = &rb->GetGameObject();
  Ref<GameObject> bodyRef(bodyObject);
  auto deliver = [&](GameObject& receiver) {
    switch (e.kind) {
      case Kind::TriggerEnter:
        ForEachBehaviour(receiver, [&](Behaviour& b) { if (Collider* o = e.other.Get()) b.OnTriggerEnter(*o); });
        break;
      case Kind::TriggerExit:
        ForEachBehaviour(receiver, [&](Behaviour& b) { if (Collider* o = e.other.Get()) b.OnTriggerExit(*o); });
        break;
      case Kind::CollisionEnter:
        // The collision holds raw pointers to the other side, so its Ref is checked again before
        // each behaviour.
        ForEachBehaviour(receiver, [&](Behaviour& b) { if (e.other.Get()) b.OnCollisionEnter(e.collision); });
        break;
    }
  };
  deliver(go);
  if (GameObject* body = bodyRef.Get(); body && Alive(*body)) deliver(*body);
}

// Events already queued are discarded if Deliver runs while this is on.
void ContactEvents::SetSuppressed(bool value) { suppressed = value; }

// Forgets the pairs without sending exits; pairs still touching at the next step count as new.
void ContactEvents::Clear() {
  triggerPairs.clear();
  contactPairs.clear();
  seenTriggers.clear();
  seenContacts.clear();
  pending.clear();
}

}  // namespace engine
