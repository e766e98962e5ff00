/*
 * Makes materials in code, fetches shared ones by name and reads material fields from data. In the
 * codec a JSON string goes through Load to a shared template, an inline object becomes a new
 * material, and null clears the pointer. Other JSON types and load errors are reported to the
 * context and leave the old pointer in place.
 */
#include "engine/render/Material.h"

#include <unordered_map>

#include "engine/data/NamedAsset.h"
#include "engine/data/Reflect.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

void Material::Reflect(Reflector<Material>& r) {
  r.Field("name", &Material::name)
      .Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("mainTextureScale", &Material::mainTextureScale)
      .Field("mainTextureOffset", &Material::mainTextureOffset)
      .Field("renderQueue", &Material::renderQueue);
}

std::shared_ptr<Material> Material::Create(std::string name, ShaderKind shader) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->shader = shader;
  return m;
}

std::shared_ptr<Material> Material::Load(const std::string& name) {
  return LoadNamedAsset<Material>("materials", name, "material");
}

std::shared_ptr<Material> Material::Instantiate() const {
  // The copy keeps the same mainTexture pointer, so both materials use one texture object.
  auto m = std::make_shared<Material>(*this);
  m->name = name + " (Instance)";
  return m;
}

void FieldCodec<std::shared_ptr<Material>, void>::Load(std::shared_ptr<Material>& v, const nlohmann::json& j,
                                                       LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
  } else if (j.is_string()) {
    try {
      v = Material::Load(j.get<std::string>());
    } catch (const LoadError& e) {
      ctx.Fail(e.what());
    }
  } else if (j.is_object()) {
    // Fills a new object, not the one v holds, since that may be a template shared with others.
    v = Material::Create("");
    hw_codec::LoadStruct(StructInfo<Material>(), v.get(), j, ctx);
  } else {
    ctx.Fail("expected " + Kind() + ", got " + JsonKind(j));
  }
}
