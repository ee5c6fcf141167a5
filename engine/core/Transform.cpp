/*
 * Keeps a tree of local positions, rotations and scales, and works out world values only when they
 * are read. Setters store local values and call Invalidate, which marks the subtree dirty; world
 * getters call Refresh, which rebuilds from the parent chain and clears the mark. World setters
 * convert into the parent's space and end in the local ones. Code that changes a local value or a
 * parent link must therefore invalidate, or readers get stale matrices.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::Invalidate() {
  // The counters move even when the transform is already dirty, whereas the listener below hears
  // only the change from clean to dirty, so it is not called again until a read has refreshed this
  // transform.
  ++version;
  if (changeCounter) ++*changeCounter;
  if (dirty) return;  // a dirty transform's descendants are dirty already
  dirty = true;
  if (listener) listener->TransformChanged(*this);
  for (Transform* child : children) child->Invalidate();
}

void Transform::Refresh() const {
  if (!dirty) return;
  // Applied to a point from right to left: scale, rotate, translate. With scale 2, no rotation and
  // position (1, 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
  Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
               glm::scale(Mat4(1), localScale);
  if (parent) {
    // Reading the parent refreshes it first, so a clean transform has only clean ancestors.
    // Invalidate relies on this when it stops early at a dirty one.
    worldMatrix = parent->LocalToWorld() * local;
    // Rotations are combined as quaternions because the matrix also carries scale.
    worldRotation = glm::normalize(parent->Rotation() * localRotation);
  } else {
    worldMatrix = local;
    worldRotation = localRotation;
  }
  worldPosition = Vec3(worldMatrix[3]);
  dirty = false;
}

const Mat4& Transform::LocalToWorld() const {
  Refresh();
  return worldMatrix;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
  Refresh();
  return worldPosition;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent ? Vec3(parent->WorldToLocal() * Vec4(p, 1)) : p);
}

Quat Transform::Rotation() const {
  Refresh();
  return worldRotation;
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->Rotation()) * q) : q);
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition = p;
  Invalidate();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale = s;
  Invalidate();
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale;
  // Multiplies scales axis by axis and ignores rotation, so it is not exact when a rotated child
  // sits under an unevenly scaled parent.
  for (Transform* p = parent; p; p = p->parent) s *= p->localScale;
  return s;
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& degrees, Space space) {
  Quat turn = Euler(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation(localRotation * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 direction = target - Position();
  // A target closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays as it is.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(WorldToLocal() * Vec4(world, 1));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent) return;
  for (Transform* p = newParent; p; p = p->parent) {
    if (p != this) continue;
    Log::Error("SetParent: \"" + newParent->owner.Name() + "\" is \"" + owner.Name() +
               "\" or below it; a parent cycle is refused");
    return;
  }
  // Both parents' child lists change below, so while either has a walk under way the move is
  // handed to the world instead.
  if ((parent && parent->walks > 0) || (newParent && newParent->walks > 0)) {
    owner.GetWorld().DeferParentChange(owner, newParent ? &newParent->owner : nullptr, keepWorld);
    return;
  }
  // World values must be read before the link changes, since they are computed through the old
  // parent.
  Vec3 position = Position();
  Quat rotation = Rotation();
  Vec3 scale = LossyScale();
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (parent->changeCounter) ++*parent->changeCounter;
  }
  parent = newParent;
  if (parent) {
    parent->children.push_back(this);
    if (parent->changeCounter) ++*parent->changeCounter;
  }
  dirty = false;  // force the invalidation to reach the whole subtree
  Invalidate();
  if (keepWorld) {
    SetPosition(position);
    SetRotation(rotation);
    Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
    // Divides out the new parent's scale: world scale 2 under a parent of scale 4 becomes local
    // 0.5. An axis where the parent's scale is zero takes the world scale undivided.
    SetLocalScale(Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                       parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                       parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
  }
  owner.OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children) {
    if (child->owner.Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // If the rest of the path is not found here, the search goes on to the next sibling of the
    // same name. For "a/b", a first "a" without a "b" does not hide a second one that has it.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
