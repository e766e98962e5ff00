#pragma once
// The per-item move step over the flat record array, run in parallel by the handler.
#include <vector>

#include "game/movement/ItemObj.h"

namespace AddOns {

struct BezierJob {
  std::vector<ItemObj>* JobItemsArray = nullptr;
  float deltaTime = 0;

  void Execute(int index);
  // Every item, in parallel batches of one, returning when all are done.
  void Schedule();
  // Every item on the calling thread, in index order (benchmarks compare the two).
  void RunSerial();
};

}  // namespace AddOns
