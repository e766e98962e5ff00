#pragma once
// AudioSource voices on SDL2_mixer: every voice gets its own mixer channel (the channel count
// grows as effects pile up), looping voices take the reserved music channel first so a burst of
// effects never steals it, and per-voice volume, pitch (by resampling) and pause. Clips are
// converted once per clip version and pitch to the device's format.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

class SdlAudio final : public AudioBackend {
 public:
  using LineWriter = std::function<void(const std::string& line)>;

  // Opens the default sound device; when that fails, SDL's dummy driver, after one line
  // through `warn` (stderr when empty). nullptr when not even the dummy driver opens (the
  // caller keeps the null backend; sound never stops the game).
  static std::unique_ptr<SdlAudio> Open(const LineWriter& warn = {});
  ~SdlAudio() override;

  const std::string& driver() const { return driver_; }
  int deviceFrequency() const { return frequency_; }
  int channelsAllocated() const { return static_cast<int>(owner_.size()); }
  static constexpr int kMusicChannel = 0;

  int StartVoice(const AudioClip& clip, const AudioVoiceParams& params, double startTime) override;
  void StopVoice(int voice) override;
  void SetVoicePaused(int voice, bool paused) override;
  void SetVoiceParams(int voice, const AudioVoiceParams& params) override;
  bool IsVoicePlaying(int voice) const override;
  double VoiceTime(int voice) const override;
  void Advance(double seconds) override;
  void SetAllPaused(bool paused) override;

  // The channel a voice plays on (-1 when it is not playing), for tests.
  int ChannelOf(int voice) const;

 private:
  using Pcm = std::shared_ptr<const std::vector<std::int16_t>>;
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    Pcm pcm;       // what the chunk points into
    const AudioClip* clip = nullptr;
    double length = 0;
    double time = 0;
    AudioVoiceParams params;
    bool paused = false;
    std::uint64_t order = 0;
  };

  SdlAudio() = default;
  bool TryOpen(std::string& error);
  Pcm Converted(const AudioClip& clip, float pitch);
  int FreeChannel(bool looping);
  void Reap();
  bool Begin(Voice& v, double startTime);
  void Release(Voice& v);

  std::string driver_;
  int frequency_ = 44100;
  int channels_ = 2;
  bool open_ = false;
  bool allPaused_ = false;
  int nextId_ = 1;
  std::uint64_t started_ = 0;
  std::vector<int> owner_;  // voice id per mixer channel, 0 when free
  std::unordered_map<int, Voice> voices_;
  struct Cached {
    int version = -1;
    Pcm pcm;
  };
  std::unordered_map<std::string, Cached> cache_;  // clip address + pitch step
};
