/*
 * Finds registered component types by name or by C++ type, and a type's fields, methods and class
 * fields by name. The registry owns each TypeInfo through a unique_ptr while its two maps hold
 * plain pointers, so growing the list leaves those pointers valid. NewType is what fills both
 * maps, and a lookup that misses gives null.
 */
#include "engine/core/TypeInfo.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (auto& m : methods) {
    if (m.name == n) return &m;
  }
  return nullptr;
}

const ClassFieldInfo* TypeInfo::FindClassField(std::string_view n) const {
  for (auto& f : classFields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

TypeInfo& TypeRegistry::NewType(const std::string& name, std::type_index type) {
  if (auto it = byName.find(name); it != byName.end()) {
    // Registering twice (tests set the registry up more than once): start the entry afresh.
    TypeInfo& info = *it->second;
    // Reset in place rather than replaced, so pointers taken earlier still reach this entry; its
    // fields, methods and lookups stay empty until declared again.
    info = TypeInfo{};
    info.name = name;
    info.cppType = type;
    byType[type] = &info;
    return info;
  }
  types.push_back(std::make_unique<TypeInfo>());
  TypeInfo& info = *types.back();
  info.name = name;
  info.cppType = type;
  byName[name] = &info;
  byType[type] = &info;
  return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types) out.push_back(t.get());
  return out;
}

TypeRegistry& Types() {
  static TypeRegistry registry;
  return registry;
}

}  // namespace engine
