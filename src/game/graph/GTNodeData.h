#pragma once
// One node of an unlock graph: a level of a scene component, its outgoing links and, at run
// time, the prerequisites still missing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/graph/GTLinkData.h"
#include "game/graph/GTUnlockState.h"

namespace ZVL::GT::Data {

class GTNodeData {
 public:
  std::string ID;
  std::string SceneID;
  std::string Name;
  std::int32_t Level = 0;
  // Shared between the asset's node and its run-time copies.
  std::shared_ptr<std::vector<GTLinkData>> Links = std::make_shared<std::vector<GTLinkData>>();
  std::vector<std::string> PreviousLinks;
  Enumerations::GTUnlockState UnlockState = Enumerations::GTUnlockState::Locked;

  // "Door" and 2 give "Door_2".
  static std::string GeneratedID(const std::string& sceneID, std::int32_t level);
  // Removes one occurrence of previousID; true when no prerequisite remains.
  bool UnlockPrevious(const std::string& previousID);
  // A shallow copy (same Links list) with no prerequisites; asset nodes never change at run time.
  static std::shared_ptr<GTNodeData> CreateDynamicNodeData(const GTNodeData& nodeData);
};

}  // namespace ZVL::GT::Data
