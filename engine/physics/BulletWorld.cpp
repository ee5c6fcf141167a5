#include "engine/physics/BulletWorld.h"

#include <cassert>

namespace engine {

// What btCollisionWorld::addCollisionObject does, without the object list: the bounds as it
// computes them, a broadphase proxy with the object's filter. Its world array index stays -1.
void BulletWorld::AddFixedObject(btCollisionObject* object, int group, int mask) {
  assert(object->isStaticObject() && !btRigidBody::upcast(object) && object->getWorldArrayIndex() == -1);
  btVector3 lo, hi;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  int type = object->getCollisionShape()->getShapeType();
  object->setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, type, object, group, mask, getDispatcher()));
  ++fixedObjects;
}

// What btCollisionWorld::removeCollisionObject does for the broadphase: its pairs and their
// contact algorithms go, then the proxy.
void BulletWorld::RemoveFixedObject(btCollisionObject* object) {
  btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  if (!proxy) return;
  getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, getDispatcher());
  getBroadphase()->destroyProxy(proxy, getDispatcher());
  object->setBroadphaseHandle(nullptr);
  --fixedObjects;
}

}  // namespace engine
