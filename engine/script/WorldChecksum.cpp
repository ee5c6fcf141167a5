/*
 * Folds the world into one running 64-bit hash, so two runs can be compared by a single number.
 * The order of feeding is part of the result: scene and clocks, objects in the world's order with
 * their components, class-wide fields, then preferences. The same state visited in another order
 * gives another number.
 */
#include "engine/script/WorldChecksum.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// FNV-1a over the bytes fed in.
class Hash {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void Plain(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    // The length goes in first, so "ab" then "c" hashes unlike "a" then "bc".
    Plain(s.size());
    Bytes(s.data(), s.size());
  }
  void Floats(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      float f = v[i] == 0.0f ? 0.0f : v[i];  // -0 and +0 play alike
      Plain(f);
    }
  }
  uint64_t value = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t WorldChecksum(const World& world) {
  Hash h;
  h.Text(world.ActiveScene().name);
  h.Plain(world.time.preciseTime());
  h.Plain(world.time.unscaledTime());
  h.Plain(world.time.frameCount());
  h.Plain(world.time.timeScale);
  h.Plain(world.random.Draws());
  for (const GameObject* o : world.AllObjects()) {
    h.Text(o->Name());
    h.Text(o->Tag());
    h.Plain(o->ActiveSelf());
    const Transform* parent = o->transform.Parent();
    // A parent counts by its name, and an object without one feeds an empty text, which still adds
    // its length.
    h.Text(parent ? parent->GetGameObject().Name() : std::string());
    Vec3 p = o->transform.LocalPosition();
    Quat r = o->transform.LocalRotation();
    Vec3 s = o->transform.LocalScale();
    h.Floats(&p.x, 3);
    h.Floats(&r.x, 4);
    h.Floats(&s.x, 3);
    for (const auto& c : o->Components()) h.Plain(c->Enabled());
  }
  for (const TypeInfo* type : Types().All()) {
    for (const ClassFieldInfo& field : type->classFields) {
      h.Text(field.name);
      // Bytes that are not valid UTF-8 are replaced in the dump; the default handler would throw.
      h.Text(field.write().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }
  for (const auto& [key, value] : Prefs().Values()) {
    h.Text(key);
    h.Plain(value);
  }
  return h.value;
}

std::string ChecksumText(uint64_t checksum) {
  // Sixteen digits and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(checksum));
  return text;
}

}  // namespace engine
