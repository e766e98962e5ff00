/*
 * Stores the type tables and answers lookups by name, by C++ type and by method pointer. One map
 * owns each TypeInfo under its short name and a second one points to the same objects by
 * type_index. Lookups return null when nothing matches, leaving the caller to report it.
 */
#include "engine/data/TypeRegistry.h"

#include <cstring>
#include <map>

#include "engine/core/Component.h"

namespace {
struct Registry {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
};
// Created on the first call, because registrations run during static initialisation, when a global
// in this file might not exist yet.
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

// Linear search in registration order; if a name occurs twice, the earlier entry is returned.
const FieldBase* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f->name == n) return f.get();
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethodByKey(const void* bytes, size_t size) const {
  for (auto& m : methods)
    if (m.key.size() == size && std::memcmp(m.key.data(), bytes, size) == 0) return &m;
  return nullptr;
}

// Both components must be of this registered type, since the same conversion and field list serve
// both.
void TypeInfo::CopyFields(Component* dst, const Component* src, const CloneMap& map) const {
  void* d = self(dst);
  const void* s = self(const_cast<Component*>(src));
  for (auto& f : fields) f->Copy(d, s, map);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = Reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  auto& r = Reg();
  // The raw pointer stays valid after the move below, which transfers ownership but not the
  // object.
  r.byType[info->type] = info.get();
  std::string name = info->name;
  r.byName[name] = std::move(info);
}

// The names come out sorted, as the map is ordered by name.
std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, _] : Reg().byName) out.push_back(n);
  return out;
}

namespace hw_reflect {
std::string ShortName(std::string_view qualified) {
  auto p = qualified.rfind("::");
  return std::string(p == std::string_view::npos ? qualified : qualified.substr(p + 2));
}
}  // namespace hw_reflect
