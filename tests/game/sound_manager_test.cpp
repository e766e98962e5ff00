// The sound service on the null audio backend: which requests start a clip, the cash sound's
// cool-down, the music switch, and the service outliving a reload of the scene that holds it.
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/addons/Debugger.h"
#include "game/addons/Prefs.h"
#include "game/ui/UIManager.h"
#include "engine/scene/Loader.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

using AddOns::Debugger;
using AddOns::Prefs;

namespace {

// Step in seconds handed to Frames, so frame counts below convert by it: 12 frames are 0.2 s and
// 30 are 0.5 s.
constexpr double kFrame = 1.0 / 60.0;

// SetUp writes the scene but does not load it, so a test can change the stored switches first and
// then call Load. The static helpers dereference SoundManager::Instance and need a loaded scene.
class SoundManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseMemory();
    // This flag is static and outlives a test, so it is cleared here and again in TearDown.
    UIManager::DisplayingSplashScreen = false;
    // The null backend outlives World::Reset; a test that left the application paused would
    // otherwise freeze its clock here.
    AudioListener::pause = false;
    AudioSystem::nullBackend().SetAllPaused(false);
    // Half a second of effect and two seconds of music, so a few frames are well inside them.
    AudioClip::Create("test_effect", std::vector<float>(500, 0.25f), 1, 1000);
    AudioClip::Create("test_music", std::vector<float>(2000, 0.1f), 1, 1000);
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed. Only error lines are kept.
    previousSink_ = Debugger::SetSink([this](Debugger::Level level, const std::string& line) {
      if (level == Debugger::Level::Error) errors_.push_back(line);
    });
    // The rows are uneven on purpose. Landing appears twice, the second time with the Cash source,
    // to show which row wins; BearDie has a row but no source; PrisonFall has no row. Sound is
    // nested under Holder so that a later check can see it detached, and Marker exists only to
    // reveal a rebuilt scene.
    Write("scenes/game.json", R"({"objects": [
      {"name": "Marker"},
      {"name": "Holder", "children": [
        {"name": "Sound", "components": [{"type": "SoundManager",
          "musicAudioSource": {"ref": "Holder/Sound/Music"},
          "soundDatas": [
            {"soundType": "Landing", "audioSource": {"ref": "Holder/Sound/Landing"}},
            {"soundType": "CashCollection", "audioSource": {"ref": "Holder/Sound/Cash"}},
            {"soundType": "Landing", "audioSource": {"ref": "Holder/Sound/Cash"}},
            {"soundType": "BearDie"}]}],
         "children": [
          {"name": "Music", "components": [{"type": "AudioSource", "clip": "test_music", "playOnAwake": false}]},
          {"name": "Landing", "components": [{"type": "AudioSource", "clip": "test_effect", "playOnAwake": false}]},
          {"name": "Cash", "components": [{"type": "AudioSource", "clip": "test_effect", "playOnAwake": false}]}]}]}]})");
  }
  void TearDown() override {
    Debugger::SetSink(previousSink_);
    UIManager::DisplayingSplashScreen = false;
    EngineTest::TearDown();
    PlayerPrefs::UseMemory();
  }

  // Loads the scene and runs its first frame, in which the switches are read.
  void Load() {
    SceneManager::LoadSceneNow("game");
    Frames(1, kFrame);
  }
  static SoundManager& Sound() { return *SoundManager::Instance; }
  // The search starts at the service's own transform, so it still works after the service has left
  // Holder. The child must exist, as the result of Find is dereferenced unchecked.
  static AudioSource* Source(const char* child) {
    return Sound().transform()->Find(child)->gameObject()->GetComponent<AudioSource>();
  }
  // A running total, so tests take a reading first and compare the difference.
  static int VoicesStarted() { return AudioSystem::nullBackend().voicesStarted(); }
  // Runs frames until the cash cool-down has run out.
  void CoolDown() {
    while (Sound().timer >= 0) Frames(1, kFrame);
  }

  std::vector<std::string> errors_;

 private:
  Debugger::Sink previousSink_;
};

TEST_F(SoundManagerTest, AnEffectPlaysOnceWhilePlayingAndAgainOnceItHasEnded) {
  Load();
  AudioSource* landing = Source("Landing");
  const int before = VoicesStarted();

  Sound().PlaySound(SoundType::Landing);
  EXPECT_TRUE(landing->isPlaying());
  // The clip is then 0.2 s in and still playing, so the second request meets a busy source.
  Frames(12, kFrame);
  Sound().PlaySound(SoundType::Landing);
  EXPECT_EQ(VoicesStarted(), before + 1) << "a playing effect is neither restarted nor layered";
  // A restart would have put the position back near zero; 0.15 leaves slack below the expected 0.2
  // s.
  EXPECT_GT(landing->time(), 0.15f);
  EXPECT_FALSE(Source("Cash")->isPlaying()) << "only the first row of a type is used";

  Frames(30, kFrame);  // past the half-second clip
  ASSERT_FALSE(landing->isPlaying());
  Sound().PlaySound(SoundType::Landing);
  EXPECT_TRUE(landing->isPlaying());
  EXPECT_EQ(VoicesStarted(), before + 2);
}

// Each case runs all three calls under one pair of switches. The splash screen blocks both
// PlaySound and StopSound, while the effects switch blocks only PlaySound: with effects off and no
// splash, an effect already running can still be stopped.
TEST_F(SoundManagerTest, SplashAndEffectsSwitchGateEffectsButNeverTheCashSound) {
  struct Case {
    bool splash;
    bool effectsOn;
    bool effectPlays;
    bool stopStops;
  };
  const Case cases[] = {
      {false, true, true, true},
      {true, true, false, false},
      {false, false, false, true},
      {true, false, false, false},
  };
  Load();
  AudioSource* landing = Source("Landing");
  AudioSource* cash = Source("Cash");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "splash " << c.splash << ", effects " << c.effectsOn);
    landing->Stop();
    cash->Stop();
    // The previous case has just played the cash sound, and without this wait its cool-down would
    // swallow the next PlayCashSound. It runs before the splash flag and effects switch are
    // changed.
    CoolDown();
    UIManager::DisplayingSplashScreen = c.splash;
    Sound().SetEnableSounds(c.effectsOn);

    Sound().PlaySound(SoundType::Landing);
    EXPECT_EQ(landing->isPlaying(), c.effectPlays);
    Sound().PlayCashSound();
    EXPECT_TRUE(cash->isPlaying());

    // Started directly on the source, past the gates of PlaySound, so that StopSound has something
    // to stop even in the cases where the effect was refused.
    landing->Play();
    Sound().StopSound(SoundType::Landing);
    EXPECT_EQ(landing->isPlaying(), !c.stopStops);
  }
  // A StopSound refused during the splash screen is silent; it is not reported as a missing
  // source.
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SoundManagerTest, TheCashSoundStartsAtMostOncePerCoolDown) {
  Load();
  CoolDown();
  int before = VoicesStarted();
  // No frame passes between these calls, so the timer cannot run down and only the first one
  // starts a voice.
  for (int i = 0; i < 10; ++i) Sound().PlayCashSound();
  EXPECT_EQ(VoicesStarted(), before + 1);

  // Clears the cool-down left by the burst, and the count is read again so that the burst's voice
  // is not included.
  CoolDown();
  before = VoicesStarted();
  for (int frame = 0; frame < 12; ++frame) {  // 0.2 s, coins every frame
    for (int i = 0; i < 3; ++i) Sound().PlayCashSound();
    Frames(1, kFrame);
  }
  const int started = VoicesStarted() - before;
  // Three or four starts out of 36 requests mean one about every three or four frames. The clip
  // lasts 0.5 s, so this also shows that a cash sound still playing does not block the next one,
  // unlike the other effects.
  EXPECT_GE(started, 3);
  EXPECT_LE(started, 4);
}

TEST_F(SoundManagerTest, StopSoundReportsATypeWithoutASource) {
  const std::pair<SoundType, const char*> cases[] = {
      {SoundType::PrisonFall, "PrisonFall"},  // no row at all
      {SoundType::BearDie, "BearDie"},        // a row without a source
  };
  Load();
  for (const auto& [type, name] : cases) {
    // Emptied for each case because the comparison below covers the whole list: exactly one error,
    // with exactly this text.
    errors_.clear();
    Sound().StopSound(type);
    EXPECT_EQ(errors_, std::vector<std::string>{std::string("SoundManager: SoundType ") + name +
                                                " not found or audio source is not assigned."});
  }
}

TEST_F(SoundManagerTest, MusicRestartsWhenSwitchedBackOnAndKeepsGoingWhenAlreadyOn) {
  Load();
  AudioSource* music = Source("Music");
  ASSERT_TRUE(music->isPlaying()) << "the stored music switch defaults to on";
  EXPECT_TRUE(music->loop);
  // Half a second into a two-second track, far enough from both ends that a restart would show in
  // time().
  Frames(30, kFrame);
  const int before = VoicesStarted();

  // Switching on what is already on must leave the running voice alone: no new start and no jump
  // in position.
  Sound().SetEnableMusic(true);
  EXPECT_EQ(VoicesStarted(), before);
  EXPECT_GT(music->time(), 0.4f);

  Sound().SetEnableMusic(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(Sound().EnableMusic());
  Sound().SetEnableMusic(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(Sound().EnableMusic());
  // Off and on again costs one new voice, because the track is played afresh instead of resumed.
  EXPECT_EQ(VoicesStarted(), before + 1);
  EXPECT_LT(music->time(), 0.01f) << "the track starts over";
}

TEST_F(SoundManagerTest, SwitchesComeFromTheStoreAtTheFirstFrame) {
  // The store has to be written before Load, whose single frame is when the switches are read.
  Prefs::SetSoundsToggle(false);
  Prefs::SetMusicToggle(false);
  Prefs::SetHapticsToggle(false);
  Load();
  EXPECT_FALSE(Sound().EnableSounds());
  EXPECT_FALSE(Sound().EnableMusic());
  EXPECT_FALSE(Sound().EnableHaptics());
  EXPECT_FALSE(Source("Music")->isPlaying());
}

TEST_F(SoundManagerTest, TheServiceOutlivesASceneReloadWithoutReadingItsSwitchesAgain) {
  Load();
  // Kept as a plain pointer to compare identity after the reload; it stays usable only because the
  // service survives.
  SoundManager* service = SoundManager::Instance;
  AudioSource* music = Source("Music");
  // The id is copied out because this Marker goes away with the old scene.
  const int markerId = GameObject::Find("Marker")->GetInstanceID();
  // The scene text places it under Holder, so it must have detached itself; otherwise it would go
  // down with Holder.
  EXPECT_EQ(service->transform()->parent(), nullptr) << "a persistent service is a root";
  Frames(20, kFrame);
  const float musicTime = music->time();
  // The store now disagrees with the running service. Had the reload read it again, the three
  // switches checked below would be off.
  Prefs::SetSoundsToggle(false);
  Prefs::SetMusicToggle(false);
  Prefs::SetHapticsToggle(false);

  SceneManager::LoadScene("game");
  // Gives the requested load, and the new scene's duplicate service, time to finish before
  // anything is checked.
  Frames(3, kFrame);

  ASSERT_NE(GameObject::Find("Marker"), nullptr);
  EXPECT_NE(GameObject::Find("Marker")->GetInstanceID(), markerId) << "the scene was rebuilt";
  EXPECT_EQ(SoundManager::Instance.get(), service);
  EXPECT_EQ(Object::FindObjectsOfType<SoundManager>(true).size(), 1u) << "the copy removed itself";
  EXPECT_TRUE(service->EnableSounds());
  EXPECT_TRUE(service->EnableMusic());
  EXPECT_TRUE(service->EnableHaptics());
  EXPECT_TRUE(music->isPlaying());
  // About 0.33 s had played before the reload and three frames add 0.05 s, well short of the
  // two-second end, so looping cannot blur the comparison.
  EXPECT_GT(music->time(), musicTime) << "the music was not restarted";
}

TEST_F(SoundManagerTest, TheShippedServiceHasASourceWithItsOwnClipForEveryType) {
  // Points content lookup at the shipped folder, so the template fetched next is the real one and
  // not a scratch file.
  Application::contentPath = HW_DEFAULT_CONTENT_DIR;
  SoundManager* shipped = Object::Instantiate(Templates::Get("sound_manager"))->GetComponent<SoundManager>();
  ASSERT_NE(shipped, nullptr);
  // Walks the enum and not the rows, so a sound type added without a row in the template fails
  // here under its own name.
  for (const EnumEntry& type : EnumTraits<SoundType>::entries()) {
    SCOPED_TRACE(type.name);
    const SoundData* row = nullptr;
    for (const SoundData& data : shipped->soundDatas)
      if (static_cast<long long>(data.soundType) == type.value) {
        // Stops at the first match, the same row the service would use for a type listed twice.
        row = &data;
        break;
      }
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->audioSource.get(), nullptr);
    ASSERT_NE(row->audioSource->clip, nullptr);
    // The clip's name must equal the enum entry's name, which catches a row wired to another
    // type's source.
    EXPECT_EQ(row->audioSource->clip->name, type.name);
    EXPECT_FALSE(row->audioSource->playOnAwake);
  }
  ASSERT_NE(shipped->musicAudioSource.get(), nullptr);
  EXPECT_TRUE(shipped->musicAudioSource->loop);
  // The music starts in the first frame, when the stored switch is read, so it cannot be checked
  // straight after Instantiate.
  Frames(1, kFrame);
  EXPECT_TRUE(shipped->musicAudioSource->isPlaying());
}

}  // namespace
