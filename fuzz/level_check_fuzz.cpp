// Any bytes as a level file: the checker lists problems or says ok, and never crashes, hangs or
// leaks. Seeds: content/levels/*.json and content/templates/*.json.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/core/Debug.h"
#include "engine/runtime/Runner.h"
#include "engine/scene/Loader.h"
#include "game/run/LevelCheck.h"
#include "platform/store/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = FuzzWriteFile("level.json", data, size);
  RunOptions run;
  if (const char* content = std::getenv("HW_CONTENT_DIR")) run.contentDir = content;
  PlayerPrefs::UseMemory();
  Templates::Clear();  // the same path holds a new level every time
  (void)LevelCheck::Problems(file, run);
  Runner::Stop();
  Templates::Clear();
  return 0;
}
