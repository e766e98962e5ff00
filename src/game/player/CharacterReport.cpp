// The boy's state in every headless level report ("characterState": "Running", ...) and in the
// story a replay checks.
#include "engine/Engine.h"
#include "game/player/Character.h"
#include "game/run/LevelRun.h"
#include "game/run/StoryState.h"

namespace {

const bool kReported = [] {
  LevelRun::AddReportField("characterState", []() -> std::optional<std::string> {
    const Character* boy = Object::FindObjectOfType<Character>(true);
    if (!boy) return std::nullopt;
    return EnumName(boy->currState);
  });
  return true;
}();

const bool kInStory = StoryState::Register<Character>([](const Character& boy) { return EnumName(boy.currState); });

}  // namespace
