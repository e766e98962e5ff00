#pragma once
// Registered component and data types: how to create them, their fields by name (for loading
// and copying) and their methods by name (for delayed calls).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Object;
class Component;
struct TypeInfo;
class LoadContext;

struct CloneMap {
  std::unordered_map<const Object*, Object*> objects;
  struct Pair {
    const Component* src;
    Component* dst;
    const TypeInfo* info;
  };
  std::vector<Pair> pairs;
  Object* Find(const Object* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? nullptr : it->second;
  }
};

class FieldBase {
 public:
  explicit FieldBase(std::string n) : name(std::move(n)) {}
  virtual ~FieldBase() = default;
  virtual void Load(void* owner, const nlohmann::json& j, LoadContext& ctx) const = 0;
  virtual void Copy(void* dst, const void* src, const CloneMap& map) const = 0;
  virtual std::string kind() const = 0;
  std::string name;
  // Bounds of a number field, checked when it loads (what a level may ask for).
  bool ranged = false;
  double min = 0, max = 0;
};

struct MethodInfo {
  std::string name;
  std::vector<unsigned char> key;  // bytes of the member pointer, to find a name by member
  // A method taking one int has callInt; its `call` only reports the missing argument.
  std::function<void(Component*)> call;
  std::function<void(Component*, int)> callInt;
  bool takesInt() const { return static_cast<bool>(callInt); }
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract and data types
  void* (*self)(Component*) = nullptr;                  // Component* → the registered type
  std::vector<std::shared_ptr<FieldBase>> fields;
  std::vector<MethodInfo> methods;

  const FieldBase* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  const MethodInfo* FindMethodByKey(const void* bytes, size_t size) const;
  void CopyFields(Component* dst, const Component* src, const CloneMap& map) const;
};

struct TypeRegistry {
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  static void Add(std::unique_ptr<TypeInfo> info);
  static std::vector<std::string> Names();
};
