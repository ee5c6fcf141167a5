#pragma once
// Inside the physics module only: Bullet's dynamics world, with a second way in for level
// geometry. Bullet walks its whole object list several times every step (kinematic state,
// bounds, island tags), about 5 ns an object, so a level of thousands of boxes that never move
// on their own would cost in proportion to its size. Such objects join the broadphase only:
// contacts, rays, sweeps and overlaps find them there as before, and the per-step walks never
// see them. Moving one is done by hand (updateSingleAabb), as for any static object.
#include <btBulletDynamicsCommon.h>

namespace engine {

class BulletWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // A static collision object (CF_STATIC_OBJECT, sleeping, not a rigid body) into the
  // broadphase alone. It must leave through RemoveFixedObject.
  void AddFixedObject(btCollisionObject* object, int group, int mask);
  void RemoveFixedObject(btCollisionObject* object);
  int FixedObjectCount() const { return fixedObjects; }

 private:
  int fixedObjects = 0;
};

}  // namespace engine
