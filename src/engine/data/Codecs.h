/*
 * Chooses at compile time, by field type, how a value is loaded from JSON, remapped after a copy
 * and described in error messages. Each FieldCodec offers the same three static functions, Load,
 * Remap and Kind, so codecs for arrays, optionals and reflected structs can build on those of
 * their contents. Plain values have an empty Remap; references do the real work there, and
 * containers and structs pass the call down to them. Simple loaders are written here, while the
 * others rely on the checks in hw_codec or are defined in Codecs.cpp.
 */
#pragma once
// How each field kind is read from JSON and fixed up after a copy (references into the copied
// tree are remapped to the copy).
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumTraits.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Math.h"

class GameObject;
class Transform;
class Component;
template <class T>
class Reflector;
template <class S>
const TypeInfo& StructInfo();

// Left undefined on purpose of the dispatch: a field type with no matching specialisation fails to
// compile. Enable is the slot through which the enum and struct versions below switch themselves
// on.
template <class T, class Enable = void>
struct FieldCodec;

namespace hw_codec {
// Finite and within float range.
float Number(const nlohmann::json& j, LoadContext& ctx);
// An integer in [min, max].
long long Integer(const nlohmann::json& j, LoadContext& ctx, long long min, long long max);
// Reads between minN and maxN numbers into out; kind is the text shown when the array does not
// fit.
void FloatArray(const nlohmann::json& j, LoadContext& ctx, float* out, size_t minN, size_t maxN,
                const char* kind);
// Object lookups for Ref<T> loading; `accept` tests a component for the wanted type.
Object* ResolveRef(const nlohmann::json& j, LoadContext& ctx, int what,
                   const std::function<bool(Component*)>& accept, const char* kind);
// Tells ResolveRef which object to return, so that it can stay an ordinary function while Ref<T>
// is a template.
enum { kWantGameObject = 0, kWantTransform = 1, kWantComponent = 2 };
// owner must point to an object of the very type that info describes, since the void pointer
// carries no type to check.
void LoadStruct(const TypeInfo& info, void* owner, const nlohmann::json& j, LoadContext& ctx);
}  // namespace hw_codec

template <>
struct FieldCodec<int> {
  static void Load(int& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(int&, const CloneMap&) {}
  static std::string Kind() { return "an integer"; }
};
template <>
struct FieldCodec<long long> {
  static void Load(long long& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(long long&, const CloneMap&) {}
  static std::string Kind() { return "an integer"; }
};
template <>
struct FieldCodec<float> {
  static void Load(float& v, const nlohmann::json& j, LoadContext& ctx) { v = hw_codec::Number(j, ctx); }
  static void Remap(float&, const CloneMap&) {}
  static std::string Kind() { return "a number"; }
};
template <>
struct FieldCodec<double> {
  // Goes through Number, so the value has float range and precision.
  static void Load(double& v, const nlohmann::json& j, LoadContext& ctx) { v = hw_codec::Number(j, ctx); }
  static void Remap(double&, const CloneMap&) {}
  static std::string Kind() { return "a number"; }
};
template <>
struct FieldCodec<bool> {
  static void Load(bool& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(bool&, const CloneMap&) {}
  static std::string Kind() { return "a boolean"; }
};
template <>
struct FieldCodec<std::string> {
  static void Load(std::string& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(std::string&, const CloneMap&) {}
  static std::string Kind() { return "a text"; }
};

// Passing N as both minimum and maximum makes the length exact: [1, 2] is refused for a Vector3.
// The macro only declares FromArray, so each type listed below needs its own definition in
// Codecs.cpp.
#define HW_FLOAT_VECTOR_CODEC(T, N, KIND)                                                 \
  template <>                                                                            \
  struct FieldCodec<T> {                                                                 \
    static void Load(T& v, const nlohmann::json& j, LoadContext& ctx) {                  \
      float f[N] = {};                                                                   \
      hw_codec::FloatArray(j, ctx, f, N, N, KIND);                                       \
      v = FromArray(f);                                                                  \
    }                                                                                    \
    static void Remap(T&, const CloneMap&) {}                                            \
    static std::string Kind() { return KIND; }                                           \
    static T FromArray(const float* f);                                                  \
  };
HW_FLOAT_VECTOR_CODEC(Vector2, 2, "a vector [x, y]")
HW_FLOAT_VECTOR_CODEC(Vector3, 3, "a vector [x, y, z]")
HW_FLOAT_VECTOR_CODEC(Vector4, 4, "a vector [x, y, z, w]")
#undef HW_FLOAT_VECTOR_CODEC

template <>
struct FieldCodec<Quaternion> {  // Euler angles in degrees
  // Takes three angles, not the four components of a quaternion, and converts them with
  // Quaternion::Euler.
  static void Load(Quaternion& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(Quaternion&, const CloneMap&) {}
  static std::string Kind() { return "Euler angles [x, y, z]"; }
};
template <>
struct FieldCodec<Color> {
  static void Load(Color& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(Color&, const CloneMap&) {}
  static std::string Kind() { return "a colour [r, g, b, a] or \"#RRGGBB\""; }
};
template <>
struct FieldCodec<AnimationCurve> {
  // Replaces the whole curve; keys are not merged with those already in v.
  static void Load(AnimationCurve& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(AnimationCurve&, const CloneMap&) {}
  static std::string Kind() { return "a curve [[time, value, inTangent, outTangent], ...]"; }
};
template <>
struct FieldCodec<LayerMask> {
  // A number is taken as the mask itself, not as a layer index: 3 means layers 0 and 1.
  static void Load(LayerMask& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(LayerMask&, const CloneMap&) {}
  static std::string Kind() { return "a layer mask (layer names or a number)"; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Load(E& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      using U = std::underlying_type_t<E>;
      // Checked against the underlying type only: an enum stored in an unsigned byte takes 0 to
      // 255, including numbers that have no named constant.
      v = static_cast<E>(hw_codec::Integer(j, ctx, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()));
      return;
    }
    // Names are compiled in only for enums with an EnumTraits specialisation, which must be
    // visible before this codec is first used for E. Other enums accept numbers alone.
    if constexpr (NamedEnum<E>) {
      if (j.is_string() && EnumFromName(j.get<std::string>(), v)) return;
      if (j.is_string()) ctx.Fail("unknown constant \"" + j.get<std::string>() + "\"");
    }
    ctx.Fail("expected " + Kind() + ", got " + JsonKind(j));
  }
  static void Remap(E&, const CloneMap&) {}
  static std::string Kind() { return NamedEnum<E> ? "a constant name or number" : "a number"; }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void Load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    // Null is a valid value here and clears the reference, without any lookup.
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    int what = std::is_same_v<T, GameObject>  ? hw_codec::kWantGameObject
               : std::is_same_v<T, Transform> ? hw_codec::kWantTransform
                                              : hw_codec::kWantComponent;
    // The lambda carries T into the untyped lookup, so a component is accepted when it is a T or
    // derives from it.
    Object* o = hw_codec::ResolveRef(
        j, ctx, what, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
        "component");
    v = o ? dynamic_cast<T*>(o) : nullptr;
  }
  // Only references to objects found in the map are redirected to their copies. One that points
  // outside the copied tree is not in the map and keeps its target.
  static void Remap(Ref<T>& v, const CloneMap& map) {
    T* raw = v.get();
    if (!raw) return;
    const Object* o;
    // T may be an interface that does not derive from Object; then the object behind it has to be
    // found with a dynamic_cast.
    if constexpr (std::is_base_of_v<Object, T>) o = raw;
    else o = dynamic_cast<const Object*>(raw);
    if (Object* m = map.Find(o)) v = dynamic_cast<T*>(m);
  }
  static std::string Kind() { return "a reference {\"ref\": \"path\"} or {\"template\": \"name\"}"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Load(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, got " + JsonKind(j));
    // Clearing before the resize gives every element a fresh default. Otherwise a struct element
    // that names only some of its fields would keep old values in the rest.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, std::to_string(i));
      FieldCodec<T>::Load(v[i], j[i], ctx);
    }
  }
  // Passes the call to each element, so references inside arrays, and in structs held by arrays,
  // are remapped too.
  static void Remap(std::vector<T>& v, const CloneMap& map) {
    for (auto& e : v) FieldCodec<T>::Remap(e, map);
  }
  static std::string Kind() { return "an array of " + FieldCodec<T>::Kind(); }
};

// Absent or null: no value.
template <class T>
struct FieldCodec<std::optional<T>> {
  static void Load(std::optional<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    // Null is handled before the inner codec sees it, so an optional reference given null becomes
    // empty instead of holding a null reference.
    if (j.is_null()) {
      v.reset();
      return;
    }
    // Loaded into a fresh value, so fields absent from the JSON get their defaults and v changes
    // only once the load has succeeded.
    T value{};
    FieldCodec<T>::Load(value, j, ctx);
    v = std::move(value);
  }
  static void Remap(std::optional<T>& v, const CloneMap& map) {
    if (v) FieldCodec<T>::Remap(*v, map);
  }
  static std::string Kind() { return FieldCodec<T>::Kind() + " or null"; }
};

// Chosen for classes with a static Reflect function that takes a Reflector. Load works in place
// through the field table, so fields absent from the JSON keep their values. Remap copies each
// field onto itself with the map, which gives every field the chance to redirect its references;
// Copy must therefore cope with the same source and target.
template <class S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && requires(Reflector<S>& r) { S::Reflect(r); }>> {
  static void Load(S& v, const nlohmann::json& j, LoadContext& ctx) {
    hw_codec::LoadStruct(StructInfo<S>(), &v, j, ctx);
  }
  static void Remap(S& v, const CloneMap& map) {
    for (auto& f : StructInfo<S>().fields) f->Copy(&v, &v, map);
  }
  static std::string Kind() { return "an object"; }
};
