#pragma once
// Small shared assets described by content/<folder>/<name>.json (materials, physic materials):
// loaded once, cached for the run, fields by their registered names. T needs
// `static std::shared_ptr<T> Create(std::string name)` and `Reflect`. Include from .cpp files only.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Resources.h"
#include "engine/data/Reflect.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

template <class T>
std::shared_ptr<T> LoadNamedAsset(const std::string& folder, const std::string& name, const char* what) {
  static std::unordered_map<std::string, std::shared_ptr<T>> cache;
  // Entries only the cache still holds go when memory runs low; they load again on next use.
  static const bool unloads = [] {
    Resources::AddUnloader([] {
      return static_cast<int>(std::erase_if(cache, [](const auto& e) { return e.second.use_count() == 1; }));
    });
    return true;
  }();
  (void)unloads;
  const std::string rel = folder + "/" + name + ".json";
  if (!IsSafeAssetName(name)) throw LoadError(rel + ": bad " + what + " name");
  const std::string path = ContentPath(rel);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const nlohmann::json j = ObjectLoader::ReadJson(path, rel);
  LoadContext ctx;
  ctx.file = rel;
  auto asset = T::Create(name);
  hw_codec::LoadStruct(StructInfo<T>(), asset.get(), j, ctx);
  if (asset->name.empty()) asset->name = name;
  cache[path] = asset;
  return asset;
}
