/*
 * Plays a stored unlock graph in an otherwise empty scene and prints what happens. Run reads the
 * file, starts the engine, creates one object per SceneID, hooks printing listeners to each and
 * then loads the graph over them. With simulation on, it steps frames until the graph stops or the
 * time limit runs out.
 */
#include "game/graph/GraphRun.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/graph/GTComponentGraph.h"

namespace ZVL::GT::GraphRun {

namespace {

// Sends debug lines to the stream while it lives. The sink holds a reference to that stream, so
// the destructor has to detach it before the stream can go away.
struct LogToStream {
  explicit LogToStream(std::ostream& out) {
    Debug::SetSink([&out](LogType, const std::string& line) { out << fmt::format("{:7.2f} s  {}\n", Time::unscaledTime, line); },
                   true);
  }
  ~LogToStream() { Debug::ResetSink(); }
};

}  // namespace

int Run(const std::string& file, bool simulate, RunOptions run, std::ostream& out) {
  auto asset = DataAssets::GTNodeGraphSO::FromFile(file);
  run.scene = "empty";
  Runner::Start(run);
  LogToStream log(out);

  // One scene component per SceneID, with as many levels as the graph gives it.
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::string, int>> components;  // id -> (name, levels)
  for (const auto& node : asset->Nodes) {
    // The first node of a SceneID supplies the name, and the highest Level becomes the level
    // count: nodes at levels 1 and 3 give a component with 3 levels.
    auto [it, added] = components.emplace(node->SceneID, std::make_pair(node->Name, node->Level));
    if (added) order.push_back(node->SceneID);
    it->second.second = std::max(it->second.second, node->Level);
  }
  std::vector<GTComponentNode*> nodes;
  for (const std::string& id : order) {
    const auto& [name, levels] = components[id];
    GameObject* go = GameObject::Create(name.empty() ? id : name);
    auto* n = go->AddComponent<GTComponentNode>();
    n->NodeID = id;
    n->NumberOfLevels = levels;
    // Listeners are attached before Load, so nodes made unlockable during loading are printed too.
    n->OnMadeUnlockable.Add([&out](GTComponentNode* c) {
      out << fmt::format("{:7.2f} s  unlockable: {} level {}\n", Time::unscaledTime, c->gameObject()->name,
                         c->CurrentLevel + 1);
    });
    n->OnUnlocked.Add([&out](GTComponentNode* c) {
      out << fmt::format("{:7.2f} s  unlocked:   {} level {}/{}\n", Time::unscaledTime, c->gameObject()->name,
                         c->CurrentLevel, c->NumberOfLevels);
    });
    nodes.push_back(n);
  }
  GameObject* holder = GameObject::Create("Graph");
  auto* graph = holder->AddComponent<GTComponentGraph>();
  graph->NodeGraph = asset;
  graph->enableSimulation = simulate;
  out << fmt::format("graph {}: {} nodes, {} components\n", file, asset->Nodes.size(), nodes.size());
  graph->Load(&nodes);
  if (!simulate) return 0;

  // Each unlock takes unlockDelay; a graph can unlock each level of each component once.
  int levels = 0;
  for (const auto* n : nodes) levels += n->NumberOfLevels;
  run.frames = -1;
  // Leaves two spare delays and one second: with the default delays and 3 levels in total, 3 + 1 *
  // (3 + 2) + 1 = 9 seconds.
  run.seconds = graph->startDelay + graph->unlockDelay * static_cast<float>(levels + 2) + 1;
  Runner::RunFrames(run, [graph] { return !graph->simulationRunning(); });
  // Still running here means that the time limit came first.
  return graph->simulationRunning() ? 1 : 0;
}

}  // namespace ZVL::GT::GraphRun
