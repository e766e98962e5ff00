/*
 * Turns JSON values into typed field values and rejects what does not fit. The codecs' Load
 * functions check the kind of the value, pass numbers through the shared range checks in hw_codec,
 * and only then store the result. Objects go through LoadStruct, which looks up each key in the
 * type's field table and hands the value to that field's own loader. Errors are reported through
 * the LoadContext, and the code after a Fail call relies on it not returning.
 */
#include "engine/data/Codecs.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/data/JsonFile.h"

namespace hw_codec {

float Number(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKind(j));
  // Beyond float range a value turns into infinity, and a body placed there falls for ever.
  const double d = j.get<double>();
  // Checked as a double before the cast: 1e39 is finite here but lies beyond FLT_MAX, so it fails.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) ctx.Fail("number out of range: " + JsonKind(j));
  return static_cast<float>(d);
}

// The caller's buffer must have room for maxN floats. Entries past the end of a shorter array are
// left alone, so defaults set there beforehand survive.
void FloatArray(const nlohmann::json& j, LoadContext& ctx, float* out, size_t minN, size_t maxN,
                const char* kind) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    ctx.Fail(std::string("expected ") + kind + ", got " + JsonKind(j) +
             (j.is_array() ? " of " + std::to_string(j.size()) : ""));
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(ctx, std::to_string(i));
    out[i] = Number(j[i], ctx);
  }
}

Object* ResolveRef(const nlohmann::json& j, LoadContext& ctx, int what,
                   const std::function<bool(Component*)>& accept, const char* kind) {
  if (!j.is_object() || !(j.contains("ref") || j.contains("template")))
    ctx.Fail("expected a reference {\"ref\": \"path\"} or {\"template\": \"name\"}, got " + JsonKind(j));
  GameObject* go = ctx.ResolveObject(j);
  // The accept test and the kind text are used only for components; these two cases return before
  // them.
  if (what == kWantGameObject) return go;
  if (what == kWantTransform) return go->transform();
  return ctx.ResolveComponent(go, j, accept, kind);
}

// The JSON drives the loop, so fields it does not mention keep the value they had in owner, while
// a misspelt key fails instead of being ignored.
void LoadStruct(const TypeInfo& info, void* owner, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected an object, got " + JsonKind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    const FieldBase* f = info.FindField(it.key());
    if (!f) ctx.Fail("unknown field \"" + it.key() + "\"");
    f->Load(owner, it.value(), ctx);
  }
}

}  // namespace hw_codec

namespace hw_codec {
long long Integer(const nlohmann::json& j, LoadContext& ctx, long long min, long long max) {
  // A number written with a fraction, such as 1.0, is a floating-point value to the JSON library
  // and is refused here.
  if (!j.is_number_integer()) ctx.Fail("expected an integer, got " + JsonKind(j));
  // Unsigned values above the signed range would wrap into it.
  const bool inRange = j.is_number_unsigned()
                           ? j.get<unsigned long long>() <= static_cast<unsigned long long>(max)
                           : j.get<long long>() >= min && j.get<long long>() <= max;
  if (!inRange) ctx.Fail("integer out of range: " + JsonKind(j));
  return j.get<long long>();
}
}  // namespace hw_codec

void FieldCodec<int>::Load(int& v, const nlohmann::json& j, LoadContext& ctx) {
  // The limits passed in make the narrowing cast lossless.
  v = static_cast<int>(hw_codec::Integer(j, ctx, INT_MIN, INT_MAX));
}

void FieldCodec<long long>::Load(long long& v, const nlohmann::json& j, LoadContext& ctx) {
  v = hw_codec::Integer(j, ctx, LLONG_MIN, LLONG_MAX);
}

void FieldCodec<bool>::Load(bool& v, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_boolean()) ctx.Fail("expected a boolean, got " + JsonKind(j));
  v = j.get<bool>();
}

void FieldCodec<std::string>::Load(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a text, got " + JsonKind(j));
  v = j.get<std::string>();
}

Vector2 FieldCodec<Vector2>::FromArray(const float* f) { return {f[0], f[1]}; }
Vector3 FieldCodec<Vector3>::FromArray(const float* f) { return {f[0], f[1], f[2]}; }
Vector4 FieldCodec<Vector4>::FromArray(const float* f) { return {f[0], f[1], f[2], f[3]}; }

void FieldCodec<Quaternion>::Load(Quaternion& v, const nlohmann::json& j, LoadContext& ctx) {
  float f[3];
  hw_codec::FloatArray(j, ctx, f, 3, 3, "Euler angles [x, y, z]");
  v = Quaternion::Euler(f[0], f[1], f[2]);
}

void FieldCodec<Color>::Load(Color& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    if (!Color::TryParseHtmlString(j.get<std::string>(), v)) ctx.Fail("bad colour " + JsonKind(j));
    return;
  }
  // Alpha starts at 1, so [1, 0, 0] gives opaque red.
  float f[4] = {0, 0, 0, 1};
  hw_codec::FloatArray(j, ctx, f, 3, 4, "a colour [r, g, b, a] or \"#RRGGBB\"");
  v = Color(f[0], f[1], f[2], f[3]);
}

void FieldCodec<AnimationCurve>::Load(AnimationCurve& v, const nlohmann::json& j, LoadContext& ctx) {
  // Both a bare array of keys and an object with a "keys" member are accepted; an object without
  // that member fails the array test below.
  const nlohmann::json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
  if (!keys.is_array()) ctx.Fail("expected " + Kind() + ", got " + JsonKind(j));
  v = AnimationCurve();
  for (size_t i = 0; i < keys.size(); ++i) {
    LoadContext::Scope s(ctx, std::to_string(i));
    // Tangents left out stay zero: [[0, 0], [1, 1]] gives two keys with flat tangents.
    float f[4] = {0, 0, 0, 0};
    hw_codec::FloatArray(keys[i], ctx, f, 2, 4, "a key [time, value, inTangent, outTangent]");
    v.AddKey(Keyframe{f[0], f[1], f[2], f[3]});
  }
}

void FieldCodec<LayerMask>::Load(LayerMask& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    // The range spans signed and unsigned 32-bit values, so -1 and 4294967295 both set every bit.
    v = LayerMask(static_cast<int>(static_cast<unsigned>(hw_codec::Integer(j, ctx, INT_MIN, UINT_MAX))));
    return;
  }
  std::vector<std::string> names;
  if (j.is_string()) {
    names.push_back(j.get<std::string>());
  } else if (j.is_array()) {
    for (auto& e : j) {
      if (!e.is_string()) ctx.Fail("expected " + Kind() + ", got an array with " + JsonKind(e));
      names.push_back(e.get<std::string>());
    }
  } else {
    ctx.Fail("expected " + Kind() + ", got " + JsonKind(j));
  }
  int mask = 0;
  for (auto& n : names) {
    int layer = LayerMask::NameToLayer(n);
    if (layer < 0) ctx.Fail("unknown layer \"" + JsonFile::Clip(n) + "\"");
    // Layers 3 and 5 give 8 | 32 = 40. A repeated name changes nothing, and an empty array leaves
    // the mask at zero.
    mask |= 1 << layer;
  }
  v = LayerMask(mask);
}
