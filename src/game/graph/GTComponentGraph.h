#pragma once
// Connects a stored unlock graph with the scene's unlockable components: works out what can be
// unlocked now, follows unlocks and, for trying a graph out, unlocks on a timer by itself.
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "game/graph/GTComponentNode.h"
#include "game/graph/GTNodeGraphSO.h"

template <class T>
class Reflector;

namespace ZVL::GT {

class GTComponentGraph : public Component {
 public:
  static inline Ref<GTComponentGraph> Instance;  // the last created graph

  Event<std::vector<std::string>> OnNodesUpdated;  // the linked node ids after an unlock
  std::shared_ptr<DataAssets::GTNodeGraphSO> NodeGraph;
  bool useCombinedUnlock = true;  // all incoming links needed (false: any one)
  bool initializeOnAwake = false;
  bool enableSimulation = false;
  float unlockDelay = 1;
  float startDelay = 3;

  std::unordered_map<std::string, Ref<GTComponentNode>> sceneNodes;
  std::unordered_map<std::string, std::shared_ptr<Data::GTNodeData>> graphNodes;
  std::deque<Ref<GTComponentNode>> simulationQueue;

  static void Reflect(Reflector<GTComponentGraph>& r);
  void Awake() override;
  void OnDestroy() override;

  // `nodes` empty: every GTComponentNode in the scene, inactive ones included. Duplicate graph
  // or scene ids throw std::invalid_argument.
  void Load(const std::vector<GTComponentNode*>* nodes = nullptr);
  virtual void OnNodeUnlocked(GTComponentNode* node);

  bool simulationRunning() const { return simulationRunning_; }

 private:
  IEnumerator Simulate();
  GTComponentNode* SceneNode(const std::string& id) const;
  void Listen(GTComponentNode* node);

  std::vector<Ref<GTComponentNode>> sceneOrder_;
  bool simulationRunning_ = false;
};

}  // namespace ZVL::GT

// "NodeGraph": "name" reads content/graphs/<name>.json.
template <class T, class Enable>
struct FieldCodec;
class LoadContext;
struct CloneMap;
template <>
struct FieldCodec<std::shared_ptr<ZVL::GT::DataAssets::GTNodeGraphSO>, void> {
  static void Load(std::shared_ptr<ZVL::GT::DataAssets::GTNodeGraphSO>& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(std::shared_ptr<ZVL::GT::DataAssets::GTNodeGraphSO>&, const CloneMap&) {}
  static std::string Kind() { return "a graph name"; }
};
