#pragma once
// The keys of a settings object in a content file (a scene's navmesh settings, say), declared
// once with their limits and units as a component's Bind declares its fields, and read with
// the same codecs and checks:
//   static const RecordFields<NavBakeSettings> fields = RecordFields<NavBakeSettings>()
//       .Field("agentRadius", &NavBakeSettings::agentRadius, {.min = 0, .max = 10, .unit = "m"})
//       .Custom("bounds", ReadBounds);
//   fields.Read(object, settings, report);
#include "engine/content/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

template <class T>
class RecordFields {
 public:
  // Reads one value into the record; false and `error` when it does not fit.
  using Reader = std::function<bool(const nlohmann::json& value, T& record, std::string& error)>;
  using Report = std::function<void(const std::string& key, const std::string& message)>;

  template <class M>
  RecordFields& Field(const char* key, M T::*member, FieldLimits limits = {}) {
    entries.push_back({key, [member, limits](const nlohmann::json& j, T& record, std::string& err) {
                         M value = record.*member;
                         if (!FieldCodec<M>::ReadPlain(j, value, err)) return false;
                         if constexpr (std::is_arithmetic_v<M>) {
                           if (!WithinLimits(value, limits, err)) return false;
                         }
                         record.*member = std::move(value);
                         return true;
                       }});
    return *this;
  }
  // A key read by a function of its own (values that belong together, a choice of words).
  RecordFields& Custom(const char* key, Reader read) {
    entries.push_back({key, std::move(read)});
    return *this;
  }

  // Reads every key of `object` into `record`: a value that does not fit, or an unknown key,
  // goes to `report` and leaves the record's default. Keys starting with "//" are comments.
  void Read(const nlohmann::json& object, T& record, const Report& report) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string& key = it.key();
      if (key.rfind("//", 0) == 0) continue;
      const Entry* entry = nullptr;
      for (const Entry& e : entries) entry = e.key == key ? &e : entry;
      if (!entry) {
        report(key, "unknown key");
        continue;
      }
      std::string err;
      if (!entry->read(*it, record, err)) report(key, err);
    }
  }

 private:
  struct Entry {
    std::string key;
    Reader read;
  };
  std::vector<Entry> entries;
};

}  // namespace engine
