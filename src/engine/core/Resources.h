#pragma once
// Releasing cached assets that nothing uses any more (on a low-memory warning). Caches register
// an unloader that drops their unreferenced entries and returns how many it dropped.
#include <functional>

struct Resources {
  static void AddUnloader(std::function<int()> unloader);
  // Runs every unloader; returns the number of entries released.
  static int UnloadUnusedAssets();
  static int unloadCount();  // calls so far in this run
};
