// Any bytes as an input script: it loads or gives one LoadError, and a loaded script replays
// for a few frames. Seeds: tests/levels/*.json.
#include <cstdint>
#include <string>

#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<ScriptedInput> script;
  try {
    script = ScriptedInput::FromText(std::string(reinterpret_cast<const char*>(data), size), "script.json");
  } catch (const LoadError&) {
    return 0;
  }
  ScriptedInput::worldToScreen = [](const Vector3& p) { return Vector2(p.x * 50 + 270, p.y * 50 + 480); };
  Time::unscaledDeltaTime = 0.25f;
  for (int frame = 0; frame < 40 && !script->finished(); ++frame) {
    script->Poll();
    Input::BeginFrame();
  }
  ScriptedInput::worldToScreen = nullptr;
  Input::Reset();
  return 0;
}
