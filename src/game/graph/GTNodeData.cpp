/*
 * Builds node ids and counts down the prerequisites of run-time node copies, whose PreviousLinks
 * start out empty.
 */
#include "game/graph/GTNodeData.h"

#include <algorithm>

#include <fmt/format.h>

namespace ZVL::GT::Data {

std::string GTNodeData::GeneratedID(const std::string& sceneID, std::int32_t level) {
  return fmt::format("{0}_{1}", sceneID, level);
}

// With {A_1, B_1}, removing A_1 gives false and then B_1 gives true. An unknown id removes
// nothing.
bool GTNodeData::UnlockPrevious(const std::string& previousID) {
  auto it = std::find(PreviousLinks.begin(), PreviousLinks.end(), previousID);
  if (it != PreviousLinks.end()) PreviousLinks.erase(it);
  return PreviousLinks.empty();
}

std::shared_ptr<GTNodeData> GTNodeData::CreateDynamicNodeData(const GTNodeData& nodeData) {
  auto copy = std::make_shared<GTNodeData>(nodeData);
  copy->PreviousLinks.clear();
  return copy;
}

}  // namespace ZVL::GT::Data
