/*
 * Decides which scene nodes can be unlocked by walking a graph of linked node levels. Load indexes
 * scene components and graph assets by id, records unreached nodes as prerequisites of their link
 * targets, then opens the nodes that have none. From there control is event driven: unlocking a
 * node calls OnNodeUnlocked, which opens the linked targets, listens to them and reports the ids.
 * With simulation on, opened nodes also join simulationQueue, which a coroutine unlocks one by
 * one.
 */
#include "game/graph/GTComponentGraph.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/Codecs.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace ZVL::GT {

using Data::GTNodeData;

void GTComponentGraph::Reflect(Reflector<GTComponentGraph>& r) {
  r.Field("NodeGraph", &GTComponentGraph::NodeGraph)
      .Field("useCombinedUnlock", &GTComponentGraph::useCombinedUnlock)
      .Field("initializeOnAwake", &GTComponentGraph::initializeOnAwake)
      .Field("enableSimulation", &GTComponentGraph::enableSimulation)
      .Field("unlockDelay", &GTComponentGraph::unlockDelay)
      .Field("startDelay", &GTComponentGraph::startDelay);
}

void GTComponentGraph::Awake() {
  if (initializeOnAwake) {
    try {
      // A duplicate id throws midway and leaves the maps partly filled with nothing opened; here
      // it is only logged, while other callers of Load receive the exception.
      Load();
    } catch (const std::exception& e) {
      Debug::LogError(fmt::format("{}: {}", gameObject()->name, e.what()));
    }
  }
  Instance = this;
}

void GTComponentGraph::OnDestroy() {
  // Scene nodes may outlive the graph; they must not call into it afterwards.
  for (auto& entry : sceneNodes)
    if (GTComponentNode* n = entry.second.get()) n->OnUnlocked.Clear();
}

GTComponentNode* GTComponentGraph::SceneNode(const std::string& id) const {
  auto it = sceneNodes.find(id);
  return it == sceneNodes.end() ? nullptr : it->second.get();
}

void GTComponentGraph::Listen(GTComponentNode* node) { node->OnUnlocked.Add(this, &GTComponentGraph::OnNodeUnlocked); }

void GTComponentGraph::Load(const std::vector<GTComponentNode*>* nodes) {
  std::vector<GTComponentNode*> found;
  if (!nodes) {
    found = Object::FindObjectsOfType<GTComponentNode>(true);
    nodes = &found;
  }
  sceneNodes.clear();
  sceneOrder_.clear();
  graphNodes.clear();
  for (GTComponentNode* n : *nodes) {
    if (!n) continue;
    if (!sceneNodes.emplace(n->NodeID, Ref<GTComponentNode>(n)).second)
      throw std::invalid_argument("An element with the same key already exists in the dictionary.");
    sceneOrder_.emplace_back(n);
  }
  if (NodeGraph)
    for (const auto& asset : NodeGraph->Nodes)
      if (asset && !graphNodes.emplace(asset->ID, GTNodeData::CreateDynamicNodeData(*asset)).second)
        throw std::invalid_argument("An element with the same key already exists in the dictionary.");

  // A node not reached yet is a prerequisite of every node it links to. A node whose scene
  // component is missing can never be reached.
  if (NodeGraph)
    for (const auto& asset : NodeGraph->Nodes) {
      if (!asset) continue;
      const auto& node = graphNodes.at(asset->ID);
      const GTComponentNode* scene = SceneNode(node->SceneID);
      // Levels count separately: with CurrentLevel 2, the nodes for levels 1 and 2 are done and
      // hold nothing back, but level 3 still blocks its targets.
      if (scene && scene->CurrentLevel >= node->Level) continue;
      for (const auto& link : *node->Links) {
        auto target = graphNodes.find(link.NodeID);
        if (target != graphNodes.end()) target->second->PreviousLinks.push_back(node->ID);
      }
    }
  if (NodeGraph)
    for (const auto& asset : NodeGraph->Nodes) {
      if (!asset) continue;
      // Needs its own pass, because a later asset can still add a prerequisite to an earlier one
      // during the pass above.
      const auto& node = graphNodes.at(asset->ID);
      if (!node->PreviousLinks.empty()) continue;
      if (GTComponentNode* scene = SceneNode(node->SceneID)) scene->MakeUnlockable(node->Level);
    }

  simulationQueue.clear();
  for (auto& ref : sceneOrder_) {
    GTComponentNode* n = ref.get();
    if (!n || !n->IsUnlockable) continue;
    Listen(n);
    if (enableSimulation) simulationQueue.push_back(ref);
  }
  if (enableSimulation) StartCoroutine(Simulate());
}

void GTComponentGraph::OnNodeUnlocked(GTComponentNode* node) {
  // CurrentLevel must already be the level just unlocked, or the id names another graph node.
  const std::string unlockedId = GTNodeData::GeneratedID(node->NodeID, node->CurrentLevel);
  auto found = graphNodes.find(unlockedId);
  if (found == graphNodes.end()) return;
  // Detached before the links are walked: a link to the next level of this same component attaches
  // it again, leaving one listener rather than two.
  node->OnUnlocked.Remove(this, &GTComponentGraph::OnNodeUnlocked);
  std::vector<std::string> targets;
  for (const auto& link : *found->second->Links) {
    // Each link id is reported, even when its target is missing or still held back.
    targets.push_back(link.NodeID);
    auto t = graphNodes.find(link.NodeID);
    if (t == graphNodes.end()) continue;
    GTNodeData& target = *t->second;
    // With combined unlock off, the first finished prerequisite opens the target; with it on, the
    // target waits until UnlockPrevious returns true.
    if (useCombinedUnlock && !target.UnlockPrevious(unlockedId)) continue;
    GTComponentNode* scene = SceneNode(target.SceneID);
    if (!scene) continue;
    scene->MakeUnlockable(target.Level);
    Listen(scene);
    if (enableSimulation) simulationQueue.emplace_back(scene);
  }
  OnNodesUpdated.Invoke(targets);
}

IEnumerator GTComponentGraph::Simulate() {
  simulationRunning_ = true;
  co_await WaitForSecondsRealtime(startDelay);
  while (!simulationQueue.empty()) {
    // With startDelay 1 and unlockDelay 0.5, three queued nodes unlock at 1.5, 2 and 2.5 s. An
    // unlock may append more, and the loop then runs on.
    co_await WaitForSecondsRealtime(unlockDelay);
    if (simulationQueue.empty()) break;
    Ref<GTComponentNode> next = simulationQueue.front();
    simulationQueue.pop_front();
    if (GTComponentNode* n = next.get()) n->UnlockNode();
  }
  Debug::Log("Graph simulation finished");
  simulationRunning_ = false;
}

}  // namespace ZVL::GT

void FieldCodec<std::shared_ptr<ZVL::GT::DataAssets::GTNodeGraphSO>, void>::Load(
    std::shared_ptr<ZVL::GT::DataAssets::GTNodeGraphSO>& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
  } else if (j.is_string()) {
    try {
      // Assigned only once the load succeeds, so a failure keeps the old value.
      v = ZVL::GT::DataAssets::GTNodeGraphSO::Load(j.get<std::string>());
    } catch (const LoadError& e) {
      ctx.Fail(e.what());
    }
  } else {
    ctx.Fail("expected " + Kind() + ", got " + JsonKind(j));
  }
}

HW_REGISTER_COMPONENT(ZVL::GT::GTComponentGraph)
