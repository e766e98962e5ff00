#pragma once
// Plays clips on an object. Playback runs in real time (a game paused with timeScale 0 still
// sounds, as on a device); the audio system advances the backend once per frame, so isPlaying()
// turns false once a non-looping clip's length has passed.
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

template <class T>
class Reflector;

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;  // plays when enabled
  bool mute = false;

  static void Reflect(Reflector<AudioSource>& r);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~AudioSource() override;

  // Plays the clip from the start (restarting it when it plays already).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // The clip or a one-shot is sounding (a paused source is not playing).
  bool isPlaying() const;
  // Seconds into the clip (0 when stopped).
  float time() const;
  void SetTime(float seconds);
  // Plays `clip` once, overlapping whatever this source plays; volume × volumeScale.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);

  // Pushes volume, pitch and loop changes to the playing voices (the audio system, per frame).
  void SyncVoices();

  static const std::vector<AudioSource*>& All();

 private:
  struct OneShot {
    int voice;
    float volumeScale;
  };
  AudioVoiceParams ParamsFor(float volumeScale, bool looping) const;
  void Forget();

  int voice_ = 0;
  bool paused_ = false;
  float pendingTime_ = 0;
  std::vector<OneShot> oneShots_;
};

// The ears of the scene: holds the master volume and a global pause.
class AudioListener : public Component {
 public:
  static inline float volume = 1;
  static inline bool pause = false;
  static void Reflect(Reflector<AudioListener>& r);
};
