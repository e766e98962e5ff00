#pragma once
// The stored unlock graph: content/graphs/<name>.json or any file, read once.
#include <memory>
#include <string>
#include <vector>

#include "game/graph/GTNodeData.h"

namespace ZVL::GT::DataAssets {

class GTNodeGraphSO {
 public:
  std::vector<std::shared_ptr<Data::GTNodeData>> Nodes;

  void Initialize() { Nodes = {}; }

  // {"Nodes": [{"ID", "SceneID", "Name", "Level", "Links": [{"Text", "NodeID"}], "UnlockState"}]}.
  // Throws LoadError naming the file and the JSON path.
  static std::shared_ptr<GTNodeGraphSO> FromFile(const std::string& path);
  // content/graphs/<name>.json, cached for the run.
  static std::shared_ptr<GTNodeGraphSO> Load(const std::string& name);
};

}  // namespace ZVL::GT::DataAssets
