/*
 * Advances every record of a borrowed array by one frame, on TBB workers or in a plain loop. Both
 * ways call Execute once per index and do nothing for a null or empty array.
 */
#include "game/movement/BezierJob.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace AddOns {

void BezierJob::Execute(int index) {
  // Each call stores its result only under its own index, so parallel calls never write the same
  // record.
  ItemObj item = (*JobItemsArray)[static_cast<size_t>(index)];
  item.UpdateIteration(index, deltaTime);
  (*JobItemsArray)[static_cast<size_t>(index)] = item;
}

void BezierJob::Schedule() {
  if (!JobItemsArray || JobItemsArray->empty()) return;
  const int n = static_cast<int>(JobItemsArray->size());
  tbb::parallel_for(tbb::blocked_range<int>(0, n, 1), [this](const tbb::blocked_range<int>& r) {
    for (int i = r.begin(); i != r.end(); ++i) Execute(i);
  });
}

void BezierJob::RunSerial() {
  if (!JobItemsArray) return;
  const int n = static_cast<int>(JobItemsArray->size());
  for (int i = 0; i < n; ++i) Execute(i);
}

}  // namespace AddOns
