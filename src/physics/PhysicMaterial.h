#pragma once
// Surface friction and bounciness of colliders. Shared templates live in
// content/physicMaterials/<name>.json; a collider's "material" field names one or is inline.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/EnumTraits.h"

template <class T>
class Reflector;

// When two surfaces disagree the higher-ranked mode wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };
HW_ENUM_NAMES(PhysicMaterialCombine, {"Average", 0}, {"Multiply", 1}, {"Minimum", 2},
              {"Maximum", 3})

class PhysicMaterial {
 public:
  std::string name;
  float dynamicFriction = 0.6f;  // Bullet has one coefficient for sliding and sticking alike
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static void Reflect(Reflector<PhysicMaterial>& r);

  static std::shared_ptr<PhysicMaterial> Create(std::string name = "PhysicMaterial");
  // The shared template content/physicMaterials/<name>.json, loaded once. Throws LoadError.
  static std::shared_ptr<PhysicMaterial> Load(const std::string& name);
  std::shared_ptr<PhysicMaterial> Instantiate() const;  // "<name> (Instance)"
};

template <class T, class Enable>
struct FieldCodec;
class LoadContext;
struct CloneMap;

template <>
struct FieldCodec<std::shared_ptr<PhysicMaterial>, void> {
  static void Load(std::shared_ptr<PhysicMaterial>& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(std::shared_ptr<PhysicMaterial>&, const CloneMap&) {}
  static std::string Kind() { return "a physic material name or object"; }
};
