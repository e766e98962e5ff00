#pragma once
// Where voices play: the sound device's mixer, or the null backend headless. Voice ids are never
// reused, so a stale id is harmless.
#include <cstddef>
#include <unordered_map>

class AudioClip;

struct AudioVoiceParams {
  float volume = 1;  // already includes mute and the listener volume
  float pitch = 1;   // playback speed
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` at `startTime` seconds; 0 when nothing can play (an empty clip).
  virtual int StartVoice(const AudioClip& clip, const AudioVoiceParams& params, double startTime) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void SetVoicePaused(int voice, bool paused) = 0;
  virtual void SetVoiceParams(int voice, const AudioVoiceParams& params) = 0;
  // False once a voice has been stopped or a non-looping voice has reached its end.
  virtual bool IsVoicePlaying(int voice) const = 0;
  // Seconds into the clip.
  virtual double VoiceTime(int voice) const = 0;
  // Called once per frame with the real time that passed (the null backend's only clock).
  virtual void Advance(double seconds) {}
  // Everything holds while the application is paused.
  virtual void SetAllPaused(bool paused) {}
};

// Keeps time for voices without making sound: a voice ends after its clip's length divided
// by its pitch, loops wrap around.
class NullAudioBackend final : public AudioBackend {
 public:
  int StartVoice(const AudioClip& clip, const AudioVoiceParams& params, double startTime) override;
  void StopVoice(int voice) override;
  void SetVoicePaused(int voice, bool paused) override;
  void SetVoiceParams(int voice, const AudioVoiceParams& params) override;
  bool IsVoicePlaying(int voice) const override;
  double VoiceTime(int voice) const override;
  void Advance(double seconds) override;
  void SetAllPaused(bool paused) override { allPaused_ = paused; }

  size_t voiceCount() const { return voices_.size(); }
  int voicesStarted() const { return nextId_ - 1; }

 private:
  struct Voice {
    double length = 0;
    double time = 0;
    AudioVoiceParams params;
    bool paused = false;
  };
  std::unordered_map<int, Voice> voices_;
  int nextId_ = 1;
  bool allPaused_ = false;
};
