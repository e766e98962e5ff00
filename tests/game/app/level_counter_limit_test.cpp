// The stored level after a win at the largest level number: it stays there instead of wrapping
// to a negative level (a level switch or a hostile settings file can put it there).
#include <cstdint>

#include "game/addons/Prefs.h"
#include "game/playflow_test_support.h"

namespace {

using AddOns::Prefs;

class LevelCounterLimitTest : public PlayFlowTest {};

TEST_F(LevelCounterLimitTest, AWinAtTheLargestLevelKeepsIt) {
  const struct {
    std::int32_t stored, after;
  } cases[] = {{INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MAX}};
  for (const auto& c : cases) {
    World::Reset();
    PlayerPrefs::UseMemory();
    Prefs::SetUserLev(c.stored);
    WriteGame(5, 1);
    Load();
    Game().LevelEnded(true);
    EXPECT_EQ(Prefs::UserLev(), c.after) << c.stored;
  }
}

}  // namespace
