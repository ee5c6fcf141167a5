#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

enum class Space { Self, World };

// Told when a transform's world placement changes after it was last read: the first change
// only, until someone reads the placement again (so the told must read it, which a world
// placement's reader does anyway).
class TransformListener {
 public:
  virtual void TransformChanged(Transform& transform) = 0;

 protected:
  ~TransformListener() = default;
};

// Position, rotation and scale of an object relative to its parent. World values are cached
// and recomputed only after this transform or an ancestor changed.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return owner; }

  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  // World Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

  Vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(const Vec3& p);
  Quat LocalRotation() const { return localRotation; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalEulerAngles() const { return engine::EulerAngles(localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalScale(const Vec3& s);
  // Product of the scales up the hierarchy (ignores skew from rotated, non-uniform parents).
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * vec3::forward; }
  Vec3 Right() const { return Rotation() * vec3::right; }
  Vec3 Up() const { return Rotation() * vec3::up; }

  void Translate(const Vec3& delta, Space space = Space::Self);
  // Turns by Euler angles (degrees) about the object's own axes, or about the world's.
  void Rotate(const Vec3& degrees, Space space = Space::Self);
  void LookAt(const Vec3& target, const Vec3& worldUp = vec3::up);
  void LookAt(const Transform& target, const Vec3& worldUp = vec3::up) {
    LookAt(target.Position(), worldUp);
  }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }

  Transform* Parent() const { return parent; }
  // Re-parents; keepWorld keeps the world placement (recomputing local values), otherwise the
  // local values are kept. A null parent makes the object a root. While the engine walks the
  // children of the old or the new parent (their Awake, OnEnable and OnDisable run), the move
  // waits until that walk is over. A parent below the object itself is an error: logged, and
  // nothing changes.
  void SetParent(Transform* newParent, bool keepWorld = true);
  // The engine is walking this transform's children (activation hooks run).
  bool ChildrenWalked() const { return walks > 0; }
  const std::vector<Transform*>& Children() const { return children; }
  int ChildCount() const { return int(children.size()); }
  Transform* GetChild(int index) const { return children.at(index); }
  // A descendant by name, or by a path of names separated by '/'; null if none.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;

  // Changes whenever the world placement of this transform may have changed.
  uint64_t Version() const { return version; }

  // One listener at a time, or none (the physics world watches the transforms of its static
  // colliders this way instead of looking at each of them every step).
  void SetListener(TransformListener* l) { listener = l; }
  TransformListener* Listener() const { return listener; }

  // A counter raised at every change of this transform's local placement, its parent or its
  // children, or null (the interface's layout counts the changes of the elements it laid out
  // this way). It must outlive the transform.
  void CountChangesIn(uint64_t* counter) { changeCounter = counter; }

 private:
  friend class GameObject;  // counts its walks over the children
  void Invalidate();
  void Refresh() const;

  GameObject& owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  int walks = 0;  // walks over `children` in progress

  Vec3 localPosition{0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1};

  mutable bool dirty = true;
  mutable Mat4 worldMatrix{1};
  mutable Vec3 worldPosition{0};
  mutable Quat worldRotation{1, 0, 0, 0};
  uint64_t version = 1;
  TransformListener* listener = nullptr;
  uint64_t* changeCounter = nullptr;
};

}  // namespace engine
