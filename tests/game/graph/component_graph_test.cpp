// The run-time graph over scene nodes: level rules of a node, prerequisites from levels not yet
// reached, combined and single unlocks, multi-level nodes, and the timed simulation's order.
#include "game/graph/GTComponentGraph.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace ZVL::GT;
using ZVL::GT::Data::GTNodeData;
using ZVL::GT::DataAssets::GTNodeGraphSO;

namespace {

// Builds small graphs in code and checks how GTComponentGraph opens and unlocks scene nodes.
// Node() puts a component in the scene, Link() adds the data of one level to the shared asset, and
// Graph() attaches that asset; Load() then joins the two by scene id and level. Nodes and links
// are made before Load(), and the fixture logs each unlock as "<id>_<level>" in the order it
// happens.
class ComponentGraphTest : public EngineTest {
 protected:
  GTComponentNode* Node(const std::string& id, int levels = 1, int current = 0) {
    auto* n = GameObject::Create(id)->AddComponent<GTComponentNode>();
    n->NodeID = id;
    n->NumberOfLevels = levels;
    n->CurrentLevel = current;
    // CurrentLevel has already risen when this event fires, so going from level 1 to 2 is logged
    // as "n_2".
    n->OnUnlocked.Add([this](GTComponentNode* c) { unlocks.push_back(c->NodeID + "_" + std::to_string(c->CurrentLevel)); });
    return n;
  }
  // A graph node "<scene>_<level>" linking to the given node ids.
  void Link(const std::string& scene, int level, std::vector<std::string> targets) {
    auto n = std::make_shared<GTNodeData>();
    n->SceneID = scene;
    n->Level = level;
    n->ID = GTNodeData::GeneratedID(scene, level);
    // Only the target id matters to these tests, so the link's text stays empty. A target is
    // itself a level id such as "C_1", not a scene id.
    for (auto& t : targets) n->Links->push_back({"", t});
    asset->Nodes.push_back(n);
  }
  // Does not load the graph, so a test can still add listeners or set delays before it calls
  // Load().
  GTComponentGraph* Graph(bool combined = true, bool simulate = false) {
    auto* g = GameObject::Create("Graph")->AddComponent<GTComponentGraph>();
    g->NodeGraph = asset;
    g->useCombinedUnlock = combined;
    g->enableSimulation = simulate;
    return g;
  }
  std::shared_ptr<GTNodeGraphSO> asset = std::make_shared<GTNodeGraphSO>();
  std::vector<std::string> unlocks;
};

TEST_F(ComponentGraphTest, NodeLevelRules) {
  GTComponentNode* n = Node("n", 3, 1);
  int made = 0;
  n->OnMadeUnlockable.Add([&](GTComponentNode*) { ++made; });
  n->MakeUnlockable(3);  // not the next level
  EXPECT_FALSE(n->IsUnlockable);
  n->UnlockNode();  // not unlockable: nothing
  EXPECT_EQ(n->CurrentLevel, 1);
  n->MakeUnlockable(2);
  EXPECT_TRUE(n->IsUnlockable);
  n->UnlockNode();
  EXPECT_EQ(n->CurrentLevel, 2);
  EXPECT_FALSE(n->IsUnlockable);
  EXPECT_TRUE(n->IsUnlocked(2));
  // Forces a state that MakeUnlockable would not produce here, to show that UnlockNode checks the
  // top level itself and raises no event.
  n->CurrentLevel = 3;
  n->IsUnlockable = true;
  n->UnlockNode();  // already at the top
  EXPECT_EQ(n->CurrentLevel, 3);
  // The refused call for level 3 raised nothing; the one for level 2 raised the event once.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(unlocks, std::vector<std::string>{"n_2"});
}

TEST_F(ComponentGraphTest, GeneratedIdsHaveTheGuidForm) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  const std::string a = GTComponentNode::GenerateID(), b = GTComponentNode::GenerateID();
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  EXPECT_NE(a, b);
}

TEST_F(ComponentGraphTest, CombinedAndSingleUnlock) {
  for (bool combined : {true, false}) {
    SCOPED_TRACE(combined);
    // The second pass uses the same ids, so both the scene nodes and the asset must start afresh.
    // Adding to the old asset would repeat "A_1", which makes Load throw.
    World::Reset();
    asset = std::make_shared<GTNodeGraphSO>();
    GTComponentNode* a = Node("A");
    GTComponentNode* b = Node("B");
    GTComponentNode* c = Node("C");
    Link("A", 1, {"C_1"});
    Link("B", 1, {"C_1"});
    Link("C", 1, {});
    GTComponentGraph* g = Graph(combined);
    std::vector<std::vector<std::string>> updates;
    g->OnNodesUpdated.Add([&](std::vector<std::string> ids) { updates.push_back(ids); });
    g->Load();
    EXPECT_TRUE(a->IsUnlockable);
    EXPECT_TRUE(b->IsUnlockable);
    EXPECT_FALSE(c->IsUnlockable);
    a->UnlockNode();
    // C_1 has two prerequisites, A_1 and B_1. In combined mode it waits for both; in single mode
    // the first one unlocked is enough.
    EXPECT_EQ(c->IsUnlockable, !combined);
    b->UnlockNode();
    EXPECT_TRUE(c->IsUnlockable);
    // The event names the linked nodes on each unlock, even on the first one in combined mode,
    // when C_1 is still locked.
    EXPECT_EQ(updates, (std::vector<std::vector<std::string>>{{"C_1"}, {"C_1"}}));
    // The asset's own nodes keep no run-time prerequisites.
    EXPECT_TRUE(asset->Nodes[2]->PreviousLinks.empty());
  }
}

TEST_F(ComponentGraphTest, ReachedLevelsAddNoPrerequisiteAndNewLevelsWithoutNodesRaiseNothing) {
  GTComponentNode* a = Node("A", 2, 1);  // already at level 1
  GTComponentNode* b = Node("B");
  Link("A", 1, {"B_1"});
  Link("B", 1, {});
  GTComponentGraph* g = Graph();
  int updates = 0;
  g->OnNodesUpdated.Add([&](std::vector<std::string>) { ++updates; });
  g->Load();
  EXPECT_TRUE(b->IsUnlockable);  // A_1 is reached, so B_1 has no prerequisite
  EXPECT_FALSE(a->IsUnlockable);  // A_1 is its own level 1, not the next one
  // Load() left A locked, as no link leads to A_2, so level 2 is opened by hand.
  a->MakeUnlockable(2);
  a->UnlockNode();  // level 2 has no graph node
  EXPECT_EQ(updates, 0);
}

TEST_F(ComponentGraphTest, DuplicateIdsAreAnError) {
  Node("A");
  Link("A", 1, {});
  // Both entries get the id "A_1", and ids must be unique within an asset.
  Link("A", 1, {});
  EXPECT_THROW(Graph()->Load(), std::invalid_argument);
}

TEST_F(ComponentGraphTest, SimulationUnlocksInOrderOnItsTimer) {
  GTComponentNode* a = Node("A", 2);
  Node("B");
  Node("C");
  Link("A", 1, {"A_2", "B_1"});
  Link("A", 2, {"C_1"});
  // C_1 now waits for A_2 as well as B_1, so it has to come last, while A_2 comes before B_1 as in
  // the links of A_1.
  Link("B", 1, {"C_1"});
  Link("C", 1, {});
  std::vector<std::string> log;
  Debug::SetSink([&](LogType, const std::string& line) { log.push_back(line); }, true);
  GTComponentGraph* g = Graph(true, true);
  g->startDelay = 0.5f;
  g->unlockDelay = 0.25f;
  g->Load();
  Frames(1, 0.25);  // the start delay has not passed
  EXPECT_TRUE(unlocks.empty());
  // 40 frames of 0.25 s make 10 s, far more than the 0.5 s start delay and four unlocks 0.25 s
  // apart.
  Frames(40, 0.25);
  // The sink writes to a local, so it is removed before the ASSERT below, which could leave the
  // test early.
  Debug::ResetSink();
  EXPECT_EQ(unlocks, (std::vector<std::string>{"A_1", "A_2", "B_1", "C_1"}));
  EXPECT_EQ(a->CurrentLevel, 2);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Graph simulation finished");
  EXPECT_FALSE(g->simulationRunning());
}

}  // namespace
