#pragma once
// How each kind of field is read from and written to JSON. Specialise FieldCodec for a new
// kind (the UI adds button call lists, for instance).
#include "engine/content/LoadContext.h"
#include "engine/core/FieldLimits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

template <class M, class Enable = void>
struct FieldCodec;

// Kinds that need no load context: Read forwards to ReadPlain.
template <class Derived, class M>
struct PlainCodec {
  static bool Read(const nlohmann::json& j, M& v, LoadContext&, std::string& err) {
    return Derived::ReadPlain(j, v, err);
  }
};

template <>
struct FieldCodec<bool> : PlainCodec<FieldCodec<bool>, bool> {
  static const char* Name() { return "bool"; }
  static bool ReadPlain(const nlohmann::json& j, bool& v, std::string& err) {
    if (!j.is_boolean()) return err = "expected true or false", false;
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(bool v) { return v; }
};

// A JSON number as an int, when it is whole (2 or 2.0) and within the int range; a number of a
// file must never wrap round or convert out of range.
bool JsonToInt(const nlohmann::json& j, int& out);
// A JSON number as a float, when a float holds it: finite and within ±3.4e38.
bool JsonToFloat(const nlohmann::json& j, float& out);

template <>
struct FieldCodec<int> : PlainCodec<FieldCodec<int>, int> {
  static const char* Name() { return "int"; }
  static bool ReadPlain(const nlohmann::json& j, int& v, std::string& err) {
    if (JsonToInt(j, v)) return true;
    if (j.is_boolean()) {
      v = j.get<bool>() ? 1 : 0;
      return true;
    }
    return err = j.is_number() ? "expected a whole number from -2147483648 to 2147483647"
                               : "expected a whole number",
           false;
  }
  static nlohmann::json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> : PlainCodec<FieldCodec<float>, float> {
  static const char* Name() { return "float"; }
  static bool ReadPlain(const nlohmann::json& j, float& v, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    if (!JsonToFloat(j, v)) return err = "expected a number a float holds (within ±3.4e38)", false;
    return true;
  }
  static nlohmann::json Write(float v) { return v; }
};

template <>
struct FieldCodec<double> : PlainCodec<FieldCodec<double>, double> {
  static const char* Name() { return "double"; }
  static bool ReadPlain(const nlohmann::json& j, double& v, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    v = j.get<double>();
    return true;
  }
  static nlohmann::json Write(double v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCodec<FieldCodec<std::string>, std::string> {
  static const char* Name() { return "string"; }
  static bool ReadPlain(const nlohmann::json& j, std::string& v, std::string& err) {
    if (!j.is_string()) return err = "expected a string", false;
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

// A field of an enumeration written as its number and read from the number or the value's
// name; E's names come from a specialisation of EnumNames:
//   template <> struct EnumNames<DropAction> {
//     static constexpr std::pair<DropAction, const char*> values[] = {{DropAction::None, "None"}, ...};
//   };
//   template <> struct FieldCodec<DropAction> : EnumCodec<DropAction> {};
template <class E>
struct EnumNames;

template <class E>
struct EnumCodec : PlainCodec<EnumCodec<E>, E> {
  static std::string Name() {
    std::string list;
    for (const auto& [value, name] : EnumNames<E>::values) {
      list += (list.empty() ? "" : ", ") + std::string(name) + " (" + std::to_string(int(value)) + ")";
    }
    return "one of " + list;
  }
  static bool ReadPlain(const nlohmann::json& j, E& v, std::string& err) {
    for (const auto& [value, name] : EnumNames<E>::values) {
      bool byNumber = j.is_number_integer() && j.get<long long>() == static_cast<long long>(value);
      if (byNumber || (j.is_string() && j.get<std::string>() == name)) {
        v = value;
        return true;
      }
    }
    return err = "expected " + Name(), false;
  }
  static nlohmann::json Write(E v) { return static_cast<long long>(v); }
};

bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount,
                size_t& count, std::string& err);

template <>
struct FieldCodec<Vec2> : PlainCodec<FieldCodec<Vec2>, Vec2> {
  static const char* Name() { return "vector2"; }
  static bool ReadPlain(const nlohmann::json& j, Vec2& v, std::string& err) {
    float f[2];
    size_t n;
    if (!ReadFloats(j, f, 2, 2, n, err)) return false;
    v = Vec2(f[0], f[1]);
    return true;
  }
  static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> : PlainCodec<FieldCodec<Vec3>, Vec3> {
  static const char* Name() { return "vector3"; }
  static bool ReadPlain(const nlohmann::json& j, Vec3& v, std::string& err) {
    float f[3];
    size_t n;
    if (!ReadFloats(j, f, 3, 3, n, err)) return false;
    v = Vec3(f[0], f[1], f[2]);
    return true;
  }
  static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> : PlainCodec<FieldCodec<Quat>, Quat> {
  static const char* Name() { return "euler angles"; }
  static bool ReadPlain(const nlohmann::json& j, Quat& v, std::string& err) {
    Vec3 e;
    if (!FieldCodec<Vec3>::ReadPlain(j, e, err)) return false;
    v = Euler(e);
    return true;
  }
  static nlohmann::json Write(const Quat& v) { return FieldCodec<Vec3>::Write(EulerAngles(v)); }
};

// A colour: [r, g, b] or [r, g, b, a] with components 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : PlainCodec<FieldCodec<Color>, Color> {
  static const char* Name() { return "colour"; }
  static bool ReadPlain(const nlohmann::json& j, Color& v, std::string& err);
  static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

template <class E>
struct FieldCodec<std::vector<E>, std::enable_if_t<!std::is_same_v<E, bool>>> {
  static std::string Name() { return std::string("list of ") + FieldCodec<E>::Name(); }
  static bool Read(const nlohmann::json& j, std::vector<E>& v, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected a list", false;
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<E>::Read(j[i], v[i], ctx, err)) {
        err = "item " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    return true;
  }
  static bool ReadPlain(const nlohmann::json& j, std::vector<E>& v, std::string& err) {
    if (!j.is_array()) return err = "expected a list", false;
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<E>::ReadPlain(j[i], v[i], err)) {
        err = "item " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    return true;
  }
  static nlohmann::json Write(const std::vector<E>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& e : v) out.push_back(FieldCodec<E>::Write(e));
    return out;
  }
};

// A reference to an object, or to a component of type T on it, written as the object's name
// (null or "" for none). Resolved once the whole scene or prefab exists.
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Name() {
    return std::is_same_v<T, GameObject> ? "object name" : "name of an object with the component";
  }
  static bool Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx, std::string& err) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v.Reset();
      return true;
    }
    if (!j.is_string()) return err = "expected an object name", false;
    Ref<T>* target = &v;
    ctx.DeferReference(j.get<std::string>(), [target](GameObject* found, std::string& e) {
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = found;
        return true;
      } else {
        T* component = found->GetComponent<T>();
        if (!component) return e = "object \"" + found->Name() + "\" has no such component", false;
        *target = component;
        return true;
      }
    });
    return true;
  }
  static bool ReadPlain(const nlohmann::json&, Ref<T>&, std::string& err) {
    return err = "object references cannot be set here", false;
  }
  static nlohmann::json Write(const Ref<T>& v) {
    T* p = v.Get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return p->Name();
    } else {
      return p->GetGameObject().Name();
    }
  }
};

// Every number of `value` (a number, a vector's parts, a list's items) within `limits`.
template <class M>
bool WithinLimits(const M& value, const FieldLimits& limits, std::string& err) {
  if constexpr (std::is_arithmetic_v<M>) {
    return limits.Check(double(value), err);
  } else if constexpr (std::is_same_v<M, Vec2>) {
    return limits.Check(value.x, err) && limits.Check(value.y, err);
  } else if constexpr (std::is_same_v<M, Vec3>) {
    return limits.Check(value.x, err) && limits.Check(value.y, err) && limits.Check(value.z, err);
  } else {
    for (size_t i = 0; i < value.size(); ++i) {
      if (!WithinLimits(value[i], limits, err)) return err = "item " + std::to_string(i) + ": " + err, false;
    }
    return true;
  }
}

}  // namespace engine
