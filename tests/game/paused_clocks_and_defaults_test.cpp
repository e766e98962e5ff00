// Numbers the game depends on but never computes: the camera's shake, the cash sound's
// cool-down, the sound types' numbers, the analytics keys before the ads configuration names
// them; and clocks that must stand still while play is paused (time scale 0).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/Loader.h"
#include "game/addons/PrefsKeys.h"
#include "game/camera/CameraController.h"
#include "game/diagnostics/FPSDisplay.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundType.h"
#include "game/ui/UIManager.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

using VantorelMonetization::EventsTracking::EventsTracker;

namespace {

// A fixed step, so that frame counts translate to time: 60 frames are 1 s and 150 are 2.5 s.
constexpr double kFrame = 1.0 / 60.0;

// The objects are built bare, with no scene to fill their fields, so the values read are those the
// classes start with.
TEST(LiteralDefaults, ShakeAndCashCoolDownStartAtFiveHundredths) {
  EXPECT_FLOAT_EQ(CameraController().shakeAmount, 0.05f);
  EXPECT_FLOAT_EQ(SoundManager().timer, 0.05f);
}

// The numbers are written out because a reordered enum would still compile while every number
// after the change meant another sound.
TEST(LiteralDefaults, SoundTypesKeepTheirNumbers) {
  const std::vector<std::pair<SoundType, int>> numbers = {
      {SoundType::CutSound, 0},        {SoundType::Landing, 1},       {SoundType::Running, 2},
      {SoundType::DoorOpen, 3},        {SoundType::Shooting, 4},      {SoundType::PlayerWon, 5},
      {SoundType::CharacterDied, 6},   {SoundType::Confetti, 7},      {SoundType::CashCollection, 8},
      {SoundType::WoodGround, 9},      {SoundType::WoodObstacle, 10}, {SoundType::TapSound, 11},
      {SoundType::PlayerLost, 12},     {SoundType::Spring, 13},       {SoundType::LaserHit, 14},
      {SoundType::CharacterDancing, 15}, {SoundType::BearAttack, 16}, {SoundType::BearEating, 17},
      {SoundType::PrisonFall, 18},     {SoundType::PrisonDoor, 19},   {SoundType::BearDie, 20}};
  for (const auto& [type, number] : numbers) EXPECT_EQ(static_cast<int>(type), number) << EnumName(type);
}

// The time scale, the audio pause and the preferences are shared by the whole process and outlive
// a test. They are set before each test, and the time scale and preferences are reset again after
// it.
class PausedClocksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseMemory();
    UIManager::DisplayingSplashScreen = false;
    AudioListener::pause = false;
    AudioSystem::nullBackend().SetAllPaused(false);
    AudioClip::Create("paused_test_effect", std::vector<float>(20, 0.25f), 1, 1000);  // 0.02 s
  }
  void TearDown() override {
    // Restored before the base fixture takes the test down, so that nothing later in the process
    // runs with time stopped.
    Time::timeScale = 1;
    EngineTest::TearDown();
    PlayerPrefs::UseMemory();
  }
  // Takes the inside of the scene's object array, so several objects can be passed separated by
  // commas. The one frame afterwards lets the components start before the test uses them.
  void Load(const std::string& objects) {
    Write("scenes/game.json", R"({"objects": [)" + objects + "]}");
    SceneManager::LoadSceneNow("game");
    Frames(1, kFrame);
  }
};

TEST_F(PausedClocksTest, TheCashCoolDownWaitsWhilePlayIsPaused) {
  Load(R"({"name": "Sound", "components": [{"type": "SoundManager",
             "soundDatas": [{"soundType": "CashCollection", "audioSource": {"ref": "Sound/Cash"}}]}],
           "children": [{"name": "Cash", "components": [{"type": "AudioSource", "clip": "paused_test_effect",
                                                          "playOnAwake": false}]}]})");
  SoundManager& sound = *SoundManager::Instance;
  while (sound.timer >= 0) Frames(1, kFrame);
  // The backend's count keeps growing, so the checks compare against this baseline and not against
  // fixed totals.
  const int before = AudioSystem::nullBackend().voicesStarted();
  // The timer has just run below zero, so this call plays the sound and sets the timer back to
  // 0.05.
  sound.PlayCashSound();
  EXPECT_EQ(AudioSystem::nullBackend().voicesStarted(), before + 1);

  Time::timeScale = 0;
  for (int i = 0; i < 60; ++i) {  // a second of paused frames, coins asking every frame
    Frames(1, kFrame);
    sound.PlayCashSound();
  }
  EXPECT_EQ(AudioSystem::nullBackend().voicesStarted(), before + 1) << "the cool-down never ran out";
  // The timer must stand exactly where the first sound left it: frames with no game time may not
  // lower it, and the 60 refused requests may not change it either.
  EXPECT_FLOAT_EQ(sound.timer, 0.05f);

  Time::timeScale = 1;
  // Four frames are about 0.067 s, past the cool-down of 0.05. Three would come to just 0.05,
  // where rounding decides whether the timer has passed zero.
  for (int i = 0; i < 4; ++i) Frames(1, kFrame);
  sound.PlayCashSound();
  EXPECT_EQ(AudioSystem::nullBackend().voicesStarted(), before + 2);
}

// Two clocks are checked together: the overlay's running total and the whole seconds the tracker
// stores.
TEST_F(PausedClocksTest, PlayTimeStandsStillWhilePlayIsPaused) {
  Load(R"({"name": "Overlay", "components": [{"type": "FPSDisplay"}]},
          {"name": "Tracker", "components": [{"type": "EventsTracker"}]})");
  auto* overlay = Object::FindObjectOfType<FPSDisplay>();
  ASSERT_TRUE(overlay);
  ASSERT_TRUE(EventsTracker::Instance);
  Frames(150, kFrame);  // 2.5 s of play
  const float shown = overlay->PlayTime;
  // Reporting the application as paused makes the tracker's count readable in the preferences. The
  // same call after the paused stretch must store the same number, although 5 s of frames have
  // gone by.
  EventsTracker::Instance->OnApplicationPause(true);
  const int counted = PlayerPrefs::GetInt(AddOns::PrefsKeys::TotalPlayTime, 0);
  EXPECT_NEAR(shown, 2.5f, 0.05f);
  EXPECT_GE(counted, 2);  // whole seconds, the first one counted at once or after a second
  EXPECT_LE(counted, 3);

  Time::timeScale = 0;
  Frames(300, kFrame);  // 5 s paused
  EXPECT_FLOAT_EQ(overlay->PlayTime, shown);
  EventsTracker::Instance->OnApplicationPause(true);
  EXPECT_EQ(PlayerPrefs::GetInt(AddOns::PrefsKeys::TotalPlayTime, 0), counted);

  Time::timeScale = 1;
  Frames(90, kFrame);
  // 90 more frames add 1.5 s to the 2.5 s from before, about 4 s in all; the paused 5 s must not
  // be caught up.
  EXPECT_NEAR(overlay->PlayTime, shown + 1.5f, 0.05f);
}

// The game stores coins under "Coins" and the level under "Level"; before the ads configuration
// names the keys (SetPrefs) the tracker must read the same ones, or it reports a balance of 0.
TEST_F(PausedClocksTest, TheTrackerReadsTheGamesKeysBeforeItIsToldThem) {
  // Stored before the scene loads, so the tracker finds both values already there when it starts.
  PlayerPrefs::SetInt("Coins", 345);
  PlayerPrefs::SetInt("Level", 7);
  Load(R"({"name": "Tracker", "components": [{"type": "EventsTracker"}]})");
  ASSERT_TRUE(EventsTracker::Instance);
  EXPECT_EQ(EventsTracker::Instance->UserCash(), 345);
  EXPECT_EQ(EventsTracker::Instance->UserLevel(), 7);
  EventsTracker::Instance->SetPrefs("Gold", "SoundToggle", "MusicToggle", "HapticsToggle", "Stage");
  // Nothing was stored under Gold, so the drop from 345 to 0 shows that the tracker switched to
  // the named key and does not fall back to Coins.
  EXPECT_EQ(EventsTracker::Instance->UserCash(), 0) << "named keys are read once given";
}

}  // namespace
