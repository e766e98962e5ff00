// The SDL_mixer backend on the dummy driver: the fallback when no device opens, many effects
// at once, the looping music channel, pause and volume changes on live voices.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "platform/desktop/SdlAudio.h"

namespace {

// Makes a mono square wave: the sign flips every 25 samples, so a period is 50 samples, or 441 Hz
// at 22050. Half a second gives 11025 samples.
AudioClip Tone(const char* name, float seconds) {
  AudioClip c;
  c.name = name;
  c.frequency = 22050;
  c.channels = 1;
  c.data.resize(static_cast<size_t>(seconds * c.frequency));
  for (size_t i = 0; i < c.data.size(); ++i) c.data[i] = (i / 25 % 2) ? 0.2f : -0.2f;
  return c;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zero flags start no subsystem, so each test can still choose the audio driver through the
    // environment before it calls Open.
    if (SDL_Init(0) != 0) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override {
    // The backend goes first so that its destructor runs before SDL_Quit. Clearing the hint and
    // the variable keeps one test's driver choice from reaching the next.
    audio_.reset();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    unsetenv("SDL_AUDIODRIVER");
    SDL_Quit();
  }
  std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, NoDeviceFallsBackToTheDummyDriverWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::vector<std::string> lines;
  audio_ = SdlAudio::Open([&](const std::string& l) { lines.push_back(l); });
  ASSERT_NE(audio_, nullptr);
  EXPECT_EQ(audio_->driver(), "dummy");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("dummy"), std::string::npos) << lines[0];

  const AudioClip clip = Tone("beep", 0.5f);
  const int v = audio_->StartVoice(clip, {1, 1, false}, 0);
  EXPECT_GT(v, 0);
  EXPECT_TRUE(audio_->IsVoicePlaying(v));
}

TEST_F(SdlAudioTest, ManyEffectsPlayAtOnceAndLoopsKeepTheMusicChannel) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio_ = SdlAudio::Open([](const std::string& l) { ADD_FAILURE() << "unexpected: " << l; });
  ASSERT_NE(audio_, nullptr);
  // The lengths matter below: the music wraps at 5 seconds.
  const AudioClip music = Tone("music", 5), hit = Tone("hit", 3);

  std::vector<int> effects;
  for (int i = 0; i < 50; ++i) effects.push_back(audio_->StartVoice(hit, {0.5f, 1, false}, 0));
  const int loop = audio_->StartVoice(music, {0.8f, 1, true}, 1.0);
  ASSERT_GT(loop, 0);
  EXPECT_EQ(audio_->ChannelOf(loop), SdlAudio::kMusicChannel);
  // Fifty effects and one loop need 51 channels when no two voices share one.
  EXPECT_GE(audio_->channelsAllocated(), 51);
  std::vector<int> channels;
  for (int v : effects) {
    ASSERT_GT(v, 0);
    EXPECT_TRUE(audio_->IsVoicePlaying(v));
    EXPECT_NE(audio_->ChannelOf(v), SdlAudio::kMusicChannel);
    channels.push_back(audio_->ChannelOf(v));
  }
  // Sorting puts equal channel numbers side by side, which is where adjacent_find looks for a
  // duplicate.
  std::sort(channels.begin(), channels.end());
  EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end()) << "two voices share a channel";

  // Time runs by the frame clock, at the voice's pitch, and wraps for loops.
  audio_->Advance(4.5);
  // Started at 1.0 and advanced by 4.5, the loop reaches 5.5 and wraps at 5 to 0.5.
  EXPECT_NEAR(audio_->VoiceTime(loop), 0.5, 1e-6);
  audio_->SetVoicePaused(loop, true);
  // A paused voice gains no time from the clock but still counts as playing.
  audio_->Advance(1);
  EXPECT_NEAR(audio_->VoiceTime(loop), 0.5, 1e-6);
  EXPECT_TRUE(audio_->IsVoicePlaying(loop));

  // A pitch change restarts the voice at the same place on a resampled copy.
  audio_->SetVoicePaused(loop, false);
  audio_->SetVoiceParams(loop, {0.3f, 2, true});
  EXPECT_TRUE(audio_->IsVoicePlaying(loop));
  // At pitch 2 a quarter second of frame time covers half a second of the clip, so 0.5 becomes
  // 1.0.
  audio_->Advance(0.25);
  EXPECT_NEAR(audio_->VoiceTime(loop), 1.0, 1e-6);

  audio_->StopVoice(effects[0]);
  EXPECT_FALSE(audio_->IsVoicePlaying(effects[0]));
  audio_->StopVoice(loop);
  EXPECT_FALSE(audio_->IsVoicePlaying(loop));
  // A freed music channel goes to the next loop.
  const int again = audio_->StartVoice(music, {1, 1, true}, 0);
  EXPECT_EQ(audio_->ChannelOf(again), SdlAudio::kMusicChannel);
}

TEST_F(SdlAudioTest, EmptyClipsAndStartsPastTheEndPlayNothing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio_ = SdlAudio::Open([](const std::string&) {});
  ASSERT_NE(audio_, nullptr);
  AudioClip empty;
  // Zero means that no voice was started; real voice ids are above zero.
  EXPECT_EQ(audio_->StartVoice(empty, {}, 0), 0);
  const AudioClip clip = Tone("short", 0.2f);
  // The clip is 0.2 seconds long, so a single play starting there has nothing left to sound.
  EXPECT_EQ(audio_->StartVoice(clip, {1, 1, false}, 0.2), 0);
  EXPECT_GT(audio_->StartVoice(clip, {1, 1, true}, 0.2), 0);  // a loop starts over
}

}  // namespace
