/*
 * Builds the tables through which data reaches C++ members by name. A type's Reflect calls run
 * once against a Reflector, which appends type-erased field and method entries to a TypeInfo;
 * loading and cloning later go through those entries with void pointers. Components are registered
 * during static initialisation and handed to TypeRegistry, while plain structs get their table on
 * first use from StructInfo.
 */
#pragma once
// Field registration for components and plain data structs:
//
//   void TQRope::Reflect(Reflector<TQRope>& r) {
//     r.Field("segmentCount", &TQRope::segmentCount).Method("DestroyRope", &TQRope::DestroyRope);
//   }
//   HW_REGISTER_COMPONENT(TQRope)
//
// Include this only from .cpp files: it pulls in the JSON library.
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/data/Codecs.h"
#include "engine/data/TypeRegistry.h"

template <class T>
class Reflector;

// Holds only if T::Reflect accepts a Reflector of T itself. A component without one is still
// registered, with empty field and method tables.
template <class T>
concept Reflectable = requires(Reflector<T>& r) { T::Reflect(r); };

namespace hw_reflect {

// The void pointers given to Load and Copy must point at a T exactly; a base or derived address
// that differs would reach the wrong memory.
template <class T, class M>
class MemberField final : public FieldBase {
 public:
  MemberField(std::string n, M T::*m) : FieldBase(std::move(n)), member_(m) {}
  void Load(void* owner, const nlohmann::json& j, LoadContext& ctx) const override {
    // Bounds are inclusive and tested before the member is written. A value that is not a number
    // skips the test and is left to the codec.
    if (ranged && j.is_number() && !(j.get<double>() >= min && j.get<double>() <= max))
      ctx.Fail(fmt::format("{} is out of range (from {} to {})", JsonKind(j), min, max));
    FieldCodec<M>::Load(static_cast<T*>(owner)->*member_, j, ctx);
  }
  void Copy(void* dst, const void* src, const CloneMap& map) const override {
    M& d = static_cast<T*>(dst)->*member_;
    // Plain assignment first, since Remap then works on the copied value in the clone, using the
    // map from source objects to their copies.
    d = static_cast<const T*>(src)->*member_;
    FieldCodec<M>::Remap(d, map);
  }
  std::string kind() const override { return FieldCodec<M>::Kind(); }

 private:
  M T::*member_;
};

// A base class's field seen through the derived type.
class UpcastField final : public FieldBase {
 public:
  // A base part may sit at another address than the whole object: if B starts 16 bytes into T,
  // `up` turns address 1000 into 1016 before the inner field uses it.
  UpcastField(std::shared_ptr<FieldBase> inner, void* (*up)(void*), const void* (*upc)(const void*))
      : FieldBase(inner->name), inner_(std::move(inner)), up_(up), upc_(upc) {}
  // A range set in the base's Reflect still holds, because the inner field checks its own bounds.
  void Load(void* owner, const nlohmann::json& j, LoadContext& ctx) const override {
    inner_->Load(up_(owner), j, ctx);
  }
  void Copy(void* dst, const void* src, const CloneMap& map) const override {
    inner_->Copy(up_(dst), upc_(src), map);
  }
  std::string kind() const override { return inner_->kind(); }

 private:
  std::shared_ptr<FieldBase> inner_;
  void* (*up_)(void*);
  const void* (*upc_)(const void*);
};

std::string ShortName(std::string_view qualified);

}  // namespace hw_reflect

template <class T>
class Reflector {
 public:
  explicit Reflector(TypeInfo& info) : info_(info) {}

  template <class M>
  Reflector& Field(const char* name, M T::*member) {
    info_.fields.push_back(std::make_shared<hw_reflect::MemberField<T, M>>(name, member));
    return *this;
  }

  // Limits the number field registered last.
  Reflector& Range(double min, double max) {
    // Must follow a Field call, as back() on an empty list is undefined. After Range(0, 10), 10
    // loads and 10.5 fails.
    FieldBase& f = *info_.fields.back();
    f.ranged = true;
    f.min = min;
    f.max = max;
    return *this;
  }

  template <class B>
    requires std::is_base_of_v<B, T>
  Reflector& Base() {
    // The base registers into a temporary table so that each of its fields can be wrapped before
    // it joins this one. The entries are shared pointers and outlive the table.
    TypeInfo tmp;
    Reflector<B> rb(tmp);
    B::Reflect(rb);
    for (auto& f : tmp.fields)
      info_.fields.push_back(std::make_shared<hw_reflect::UpcastField>(
          f, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); },
          [](const void* p) -> const void* { return static_cast<const B*>(static_cast<const T*>(p)); }));
    // Methods need no wrapper: they take a Component* and cast it to B themselves, which also
    // holds for a T.
    for (auto& m : tmp.methods) info_.methods.push_back(m);
    return *this;
  }

  // The member pointer is kept twice: inside the callable, and as raw bytes so that pointers of
  // different classes can be compared in one list. The component passed to `call` must really be a
  // T.
  Reflector& Method(const char* name, void (T::*method)())
    requires std::is_base_of_v<Component, T>
  {
    MethodInfo mi;
    mi.name = name;
    mi.key.resize(sizeof(method));
    std::memcpy(mi.key.data(), &method, sizeof(method));
    mi.call = [method](Component* c) { (static_cast<T*>(c)->*method)(); };
    info_.methods.push_back(std::move(mi));
    return *this;
  }

  // A method with one int parameter: data-wired calls pass it as "arg".
  Reflector& Method(const char* name, void (T::*method)(int))
    requires std::is_base_of_v<Component, T>
  {
    MethodInfo mi;
    mi.name = name;
    mi.key.resize(sizeof(method));
    std::memcpy(mi.key.data(), &method, sizeof(method));
    mi.callInt = [method](Component* c, int arg) { (static_cast<T*>(c)->*method)(arg); };
    // Invoke by name and animation events have no argument to give.
    mi.call = [n = std::string(name)](Component*) {
      Debug::LogError(fmt::format("method {} needs an int argument; called without one", n));
    };
    info_.methods.push_back(std::move(mi));
    return *this;
  }

 private:
  TypeInfo& info_;
};

// The field table of a plain data struct (arrays of these appear in components).
template <class S>
const TypeInfo& StructInfo() {
  // Built once, on the first call for each S; the returned reference stays valid until static
  // destruction.
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name = typeid(S).name();
    i.type = typeid(S);
    Reflector<S> r(i);
    S::Reflect(r);
    return i;
  }();
  return info;
}

template <class T>
bool RegisterComponentType(const char* qualifiedName) {
  auto info = std::make_unique<TypeInfo>();
  info->name = hw_reflect::ShortName(qualifiedName);
  info->type = typeid(T);
  // `create` stays empty for types that cannot be built without arguments, so test it before
  // calling.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info->create = [] { return std::unique_ptr<Component>(Component::Make<T>()); };
  // Yields the exact T address that the field entries expect, which may differ from the Component
  // address.
  info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
  if constexpr (Reflectable<T>) {
    Reflector<T> r(*info);
    T::Reflect(r);
  }
  // Ownership moves to the registry, so the table must be complete by now.
  TypeRegistry::Add(std::move(info));
  return true;
}

#define HW_CONCAT_INNER(a, b) a##b
#define HW_CONCAT(a, b) HW_CONCAT_INNER(a, b)
#define HW_REGISTER_COMPONENT(T) \
  static const bool HW_CONCAT(hw_registered_, __LINE__) = RegisterComponentType<T>(#T);
