#include "engine/core/Resources.h"

#include <vector>

namespace {

std::vector<std::function<int()>>& Unloaders() {
  static std::vector<std::function<int()>> list;
  return list;
}
int calls = 0;

}  // namespace

void Resources::AddUnloader(std::function<int()> unloader) { Unloaders().push_back(std::move(unloader)); }

int Resources::UnloadUnusedAssets() {
  ++calls;
  int released = 0;
  for (auto& u : Unloaders()) released += u();
  return released;
}

int Resources::unloadCount() { return calls; }
