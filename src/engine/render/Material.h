#pragma once
// Surface settings of a renderer. Shared templates come from content/materials/<name>.json (or
// inline objects in data); a renderer's material() is its own copy, made on first use.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/EnumTraits.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

template <class T>
class Reflector;

// Lit: diffuse with the scene light. Unlit: colour × texture. Additive: added to what is behind.
// Transparent: alpha-blended.
enum class ShaderKind { Lit = 0, Unlit = 1, Additive = 2, Transparent = 3 };
HW_ENUM_NAMES(ShaderKind, {"Lit", 0}, {"Unlit", 1}, {"Additive", 2}, {"Transparent", 3}, {"Alpha", 3})

class Material {
 public:
  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::white;
  Texture* mainTexture = nullptr;
  Vector2 mainTextureScale = Vector2::one;
  Vector2 mainTextureOffset = Vector2::zero;
  int renderQueue = -1;  // -1: by shader (opaque before transparent)

  static void Reflect(Reflector<Material>& r);

  static std::shared_ptr<Material> Create(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
  // The shared template content/materials/<name>.json, loaded once per file. Throws LoadError.
  static std::shared_ptr<Material> Load(const std::string& name);
  // A copy named "<name> (Instance)".
  std::shared_ptr<Material> Instantiate() const;

  bool isTransparent() const { return shader == ShaderKind::Additive || shader == ShaderKind::Transparent; }
};

template <class T, class Enable>
struct FieldCodec;
class LoadContext;
struct CloneMap;

// "material": "rope" (shared template) or an inline object of Material fields.
template <>
struct FieldCodec<std::shared_ptr<Material>, void> {
  static void Load(std::shared_ptr<Material>& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(std::shared_ptr<Material>&, const CloneMap&) {}
  static std::string Kind() { return "a material name or object"; }
};
