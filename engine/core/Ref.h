#pragma once
#include <cassert>
#include <cstddef>
#include <memory>

namespace engine {

// Base of everything the world owns (objects and components). Each carries an alive token
// that expires when it is freed, so references held by behaviours never dangle.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<void> AliveToken() const { return alive; }

 private:
  std::shared_ptr<char> alive = std::make_shared<char>(0);
};

// A non-owning reference to an object or component that reads as null once its target is
// freed (at the end of the frame in which it was destroyed), like a handle with a generation.
template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr(target) {
    if (target) alive = static_cast<const Object*>(target)->AliveToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return ptr && !alive.expired() ? ptr : nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing a null or freed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    ptr = nullptr;
    alive.reset();
  }

 private:
  T* ptr = nullptr;
  std::weak_ptr<void> alive;
};

}  // namespace engine
