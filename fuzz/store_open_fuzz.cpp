// Any bytes as the settings file: the store opens it (or moves it aside, or reads what it can)
// and goes on; reading, writing and saving never crash. Seed: a prefs.db written by the game.
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto dir = FuzzScratchDir() / "store";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.db";
  FuzzWriteFile("store/prefs.db", data, size);
  KeyValueStoreOptions options;
  options.autoSaveDelay = std::chrono::hours(1);
  options.report = [](const std::string&) {};
  {
    KeyValueStore store(file, options);
    const int level = store.GetInt("Level", 1);
    (void)store.GetString("Skin");
    store.SetInt("Level", level == INT32_MAX ? level : level + 1);
    store.SetString("Fuzz", std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    store.Save();
  }
  KeyValueStore reopened(file, options);
  (void)reopened.GetInt("Level");
  return 0;
}
