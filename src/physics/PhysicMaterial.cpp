/*
 * Creates, copies and loads surface materials. A material field in data can be null, the name of a
 * shared template or an inline object, and the codec at the end turns these into a shared pointer.
 */
#include "physics/PhysicMaterial.h"

#include <unordered_map>

#include "engine/data/NamedAsset.h"
#include "engine/data/Reflect.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

void PhysicMaterial::Reflect(Reflector<PhysicMaterial>& r) {
  r.Field("name", &PhysicMaterial::name)
      .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
      .Field("bounciness", &PhysicMaterial::bounciness)
      .Field("frictionCombine", &PhysicMaterial::frictionCombine)
      .Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Create(std::string name) {
  auto m = std::make_shared<PhysicMaterial>();
  m->name = std::move(name);
  return m;
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Load(const std::string& name) {
  return LoadNamedAsset<PhysicMaterial>("physicMaterials", name, "physic material");
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Instantiate() const {
  // Copies the settings into a separate object, so edits do not reach the shared template. "Ice"
  // becomes "Ice (Instance)", and copying that copy adds the suffix again.
  auto m = std::make_shared<PhysicMaterial>(*this);
  m->name = name + " (Instance)";
  return m;
}

void FieldCodec<std::shared_ptr<PhysicMaterial>, void>::Load(std::shared_ptr<PhysicMaterial>& v,
                                                             const nlohmann::json& j,
                                                             LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
  } else if (j.is_string()) {
    // A LoadError from the template is passed to ctx.Fail, so it is reported through the context
    // of the field that named it.
    try {
      v = PhysicMaterial::Load(j.get<std::string>());
    } catch (const LoadError& e) {
      ctx.Fail(e.what());
    }
  } else if (j.is_object()) {
    // An inline material starts from the class defaults, so an object that gives only bounciness
    // keeps a dynamicFriction of 0.6. The name starts empty instead of as Create's default.
    v = PhysicMaterial::Create("");
    hw_codec::LoadStruct(StructInfo<PhysicMaterial>(), v.get(), j, ctx);
  } else {
    ctx.Fail("expected " + Kind() + ", got " + JsonKind(j));
  }
}
