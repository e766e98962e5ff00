/*
 * Reads an unlock graph from JSON into shared node objects. FromFile parses a file anew on each
 * call, handing each array element to ReadNode, while Load turns a graph name into a content path
 * and keeps the result for later calls. A LoadContext follows the descent through the JSON, so an
 * error can name the place where it arose.
 */
#include "game/graph/GTNodeGraphSO.h"

#include <unordered_map>

#include "engine/data/Codecs.h"
#include "engine/data/LoadContext.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

namespace ZVL::GT::DataAssets {

namespace {

using Data::GTLinkData;
using Data::GTNodeData;

// An absent key leaves the member at its default, so each field is optional. The scope is opened
// before the codec runs, so that a failure inside it is reported under this key.
template <class T>
void ReadField(const nlohmann::json& obj, const char* key, T& out, LoadContext& ctx) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  LoadContext::Scope s(ctx, key);
  FieldCodec<T>::Load(out, *it, ctx);
}

void CheckObject(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected an object, got " + JsonKind(j));
}

GTNodeData ReadNode(const nlohmann::json& j, LoadContext& ctx) {
  CheckObject(j, ctx);
  GTNodeData node;
  ReadField(j, "ID", node.ID, ctx);
  ReadField(j, "SceneID", node.SceneID, ctx);
  ReadField(j, "Name", node.Name, ctx);
  ReadField(j, "Level", node.Level, ctx);
  ReadField(j, "UnlockState", node.UnlockState, ctx);
  if (auto links = j.find("Links"); links != j.end()) {
    LoadContext::Scope s(ctx, "Links");
    if (!links->is_array()) ctx.Fail("expected an array, got " + JsonKind(*links));
    for (size_t i = 0; i < links->size(); ++i) {
      // The index becomes part of the path, which tells one bad link from its neighbours.
      LoadContext::Scope si(ctx, std::to_string(i));
      const nlohmann::json& l = (*links)[i];
      CheckObject(l, ctx);
      GTLinkData link;
      ReadField(l, "Text", link.Text, ctx);
      ReadField(l, "NodeID", link.NodeID, ctx);
      node.Links->push_back(std::move(link));
    }
  }
  return node;
}

}  // namespace

std::shared_ptr<GTNodeGraphSO> GTNodeGraphSO::FromFile(const std::string& path) {
  const nlohmann::json j = ObjectLoader::ReadJson(path, path);
  LoadContext ctx;
  ctx.file = path;
  CheckObject(j, ctx);
  auto graph = std::make_shared<GTNodeGraphSO>();
  graph->Initialize();
  if (auto nodes = j.find("Nodes"); nodes != j.end()) {
    LoadContext::Scope s(ctx, "Nodes");
    if (!nodes->is_array()) ctx.Fail("expected an array, got " + JsonKind(*nodes));
    for (size_t i = 0; i < nodes->size(); ++i) {
      LoadContext::Scope si(ctx, std::to_string(i));
      graph->Nodes.push_back(std::make_shared<GTNodeData>(ReadNode((*nodes)[i], ctx)));
    }
  }
  return graph;
}

std::shared_ptr<GTNodeGraphSO> GTNodeGraphSO::Load(const std::string& name) {
  static std::unordered_map<std::string, std::shared_ptr<GTNodeGraphSO>> cache;
  const std::string rel = "graphs/" + name + ".json";
  // The name is checked before it is used to build a path for reading.
  if (!IsSafeAssetName(name)) throw LoadError(rel + ": bad graph name");
  const std::string path = ContentPath(rel);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto graph = FromFile(path);
  // Reached only when FromFile did not throw, so a failed read is tried again on the next call.
  // Callers share this one object, and a change to its nodes would be seen by all of them.
  cache[path] = graph;
  return graph;
}

}  // namespace ZVL::GT::DataAssets
