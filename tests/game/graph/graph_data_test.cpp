// Graph data and utilities: generated ids, prerequisites, shallow run-time copies, the stored
// dictionary's positions and errors, and text clean-up on UTF-16 code units.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/data/LoadContext.h"
#include "game/graph/CollectionUtility.h"
#include "game/graph/GTNodeData.h"
#include "game/graph/GTNodeGraphSO.h"
#include "game/graph/SerializableDictionary.h"
#include "game/graph/TextUtility.h"
#include "support/EngineFixture.h"

using namespace ZVL::GT::Data;
using namespace ZVL::Utilities;

namespace {

// Checks the data side of the graph without running one: node records, the list-backed dictionary,
// text clean-up and loading of graph files. Prerequisites are a list that may hold duplicates;
// UnlockPrevious takes out one match per call and returns whether the list is now empty, so {a, b,
// a} needs three matching calls. A run-time copy starts with no prerequisites but shares the link
// list with its source, so a change to the links through one shows in the other.
TEST(GTNodeDataTest, IdsPrerequisitesAndDynamicCopies) {
  EXPECT_EQ(GTNodeData::GeneratedID("Door", 2), "Door_2");
  GTNodeData node;
  node.PreviousLinks = {"a", "b", "a"};
  EXPECT_FALSE(node.UnlockPrevious("zzz"));  // not listed: unchanged
  EXPECT_EQ(node.PreviousLinks.size(), 3u);
  EXPECT_FALSE(node.UnlockPrevious("a"));  // one occurrence only
  EXPECT_FALSE(node.UnlockPrevious("b"));
  EXPECT_TRUE(node.UnlockPrevious("a"));
  EXPECT_TRUE(node.UnlockPrevious("zzz"));  // empty stays empty, and says so

  node.PreviousLinks = {"x"};
  node.Links->push_back({"t", "n"});
  auto copy = GTNodeData::CreateDynamicNodeData(node);
  EXPECT_TRUE(copy->PreviousLinks.empty());
  EXPECT_EQ(copy->Links, node.Links);  // the same list object
  EXPECT_EQ(node.PreviousLinks.size(), 1u);
  GTLinkData clone = (*node.Links)[0].Clone();
  EXPECT_EQ(clone.NodeID, "n");
}

TEST(SerializableDictionaryTest, RemoveRenumbersAndErrorsAreExact) {
  SerializableDictionary<std::string, int> d;
  d.Add("a", 1);
  d.Add("b", 2);
  d.Add("c", 3);
  try {
    d.Add("b", 9);
    // Reached only if Add did not throw, so a silently accepted duplicate fails the test.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "An element with the same key already exists in the dictionary.");
  }
  EXPECT_TRUE(d.Remove("a"));
  EXPECT_FALSE(d.Remove("a"));
  // Removing "a" from the front moves the later entries down by one, so positions 1 and 2 become 0
  // and 1. A stale position would make d["b"] read the wrong entry.
  EXPECT_EQ(d.PositionOf("b"), 0);
  EXPECT_EQ(d.PositionOf("c"), 1);
  EXPECT_EQ(d["b"], 2);
  EXPECT_EQ(d["c"], 3);
  EXPECT_THROW(d["a"], std::out_of_range);
  // Set replaces the value of a known key in place and appends an unknown one, where Add would
  // throw on the known key.
  d.Set("b", 20);
  d.Set("z", 26);
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"b", "c", "z"}));
  EXPECT_EQ(d.Values(), (std::vector<int>{20, 3, 26}));
  EXPECT_TRUE(d.Contains({"c", 3}));
  // Removing by pair needs the value to match too: "c" holds 3, so {"c", 4} leaves it in place.
  EXPECT_FALSE(d.Remove(SerializableKeyValuePair<std::string, int>{"c", 4}));
  EXPECT_TRUE(d.Remove(SerializableKeyValuePair<std::string, int>{"c", 3}));

  // A load replaces the list; positions are rebuilt from it on next use.
  d.list = {{"q", 1}, {"r", 2}};
  d.OnAfterDeserialize();
  EXPECT_EQ(d.PositionOf("r"), 1);
  EXPECT_FALSE(d.ContainsKey("b"));

  SerializableDictionary<std::string, int> copy(&d);
  EXPECT_EQ(copy.Count(), 2);
  try {
    SerializableDictionary<std::string, int> bad(nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The passed dictionary is null.");
  }
  // Two entries copied from index 1 fill slots 1 and 2 of three. From index 2 they would need a
  // fourth slot, so CopyTo throws and does not grow the vector.
  std::vector<SerializableKeyValuePair<std::string, int>> out(3);
  copy.CopyTo(out, 1);
  EXPECT_EQ(out[2].Key, "r");
  EXPECT_THROW(copy.CopyTo(out, 2), std::out_of_range);
}

TEST(CollectionUtilityTest, AddItemAppendsOrCreates) {
  SerializableDictionary<std::string, std::vector<int>> d;
  // The first call for a key creates its vector and the second appends to it, so the caller need
  // not add the key beforehand.
  CollectionUtility::AddItem(d, std::string("k"), 1);
  CollectionUtility::AddItem(d, std::string("k"), 2);
  CollectionUtility::AddItem(d, std::string("j"), 3);
  EXPECT_EQ(d["k"], (std::vector<int>{1, 2}));
  EXPECT_EQ(d["j"], (std::vector<int>{3}));
}

TEST(TextUtilityTest, WhitespaceAndSpecialCharacters) {
  using namespace TextUtility;
  for (char16_t c : {u'\t', u'\n', u'\r', u' ', char16_t(133), char16_t(160), char16_t(5760), char16_t(8192),
                     char16_t(8202), char16_t(8232), char16_t(8233), char16_t(8239), char16_t(8287),
                     char16_t(12288)})
    EXPECT_TRUE(IsWhitespace(c)) << int(c);
  // These lie close to accepted values: 8 and 14 on either side of the run from tab (9) to
  // carriage return (13), and 8203 just after 8202.
  for (char16_t c : {u'a', u'_', char16_t(8), char16_t(14), char16_t(8203), char16_t(0x200B)})
    EXPECT_FALSE(IsWhitespace(c)) << int(c);
  EXPECT_EQ(RemoveWhitespaces(u"a\tb\nc\u00A0d\u3000e f"), u"abcdef");
  EXPECT_EQ(RemoveSpecialCharacters(u"a-b c!"), u"ab c");
  // Accented letters, digits, the no-break space and the Chinese character stay; only '#' goes.
  // The filter is therefore not limited to ASCII.
  EXPECT_EQ(RemoveSpecialCharacters(u"\u00E9t\u00E9 #2\u00A0\u4E2D"), u"\u00E9t\u00E9 2\u00A0\u4E2D");
  // The text is judged one UTF-16 unit at a time, so a character outside the basic plane is seen
  // as two surrogates and both are dropped.
  EXPECT_EQ(RemoveSpecialCharacters(u"\xD83D\xDE00"), u"");  // surrogate halves are not letters
}

class GraphAssetTest : public EngineTest {};

TEST_F(GraphAssetTest, LoadsNodesAndNamesTheBadPath) {
  Write("graphs/g.json", R"({"Nodes": [
    {"ID": "A_1", "SceneID": "A", "Name": "Alpha", "Level": 1, "Links": [{"Text": "to b", "NodeID": "B_1"}],
     "UnlockState": "Unlockable"},
    {"ID": "B_1", "SceneID": "B", "Level": 1}]})");
  auto g = ZVL::GT::DataAssets::GTNodeGraphSO::Load("g");
  ASSERT_EQ(g->Nodes.size(), 2u);
  EXPECT_EQ(g->Nodes[0]->Name, "Alpha");
  EXPECT_EQ((*g->Nodes[0]->Links)[0].NodeID, "B_1");
  EXPECT_EQ(g->Nodes[0]->UnlockState, ZVL::GT::Enumerations::GTUnlockState::Unlockable);
  // B_1 has no "Links" entry, yet its list exists and is empty, so it can be read without a null
  // check.
  EXPECT_TRUE(g->Nodes[1]->Links->empty());

  // The second node's link has a number where a string id is needed. Indices in the reported path
  // count from zero, hence /Nodes/1/Links/0.
  Write("graphs/bad.json", R"({"Nodes": [{"ID": "A_1"}, {"ID": "B", "Links": [{"NodeID": 3}]}]})");
  try {
    ZVL::GT::DataAssets::GTNodeGraphSO::Load("bad");
    FAIL();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/Nodes/1/Links/0/NodeID"), std::string::npos) << e.what();
  }
  EXPECT_THROW(ZVL::GT::DataAssets::GTNodeGraphSO::Load("../g"), LoadError);
}

}  // namespace
