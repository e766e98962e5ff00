#pragma once
// Once per frame, before anything else runs, advances the audio backend by the frame's real
// time and pushes source setting changes. The backend is owned by the application (SDL_mixer
// in a window, the null backend headless); the built-in null backend is used until one is set.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  int order() const override { return -100; }
  void OnFrameStart() override;
  void OnApplicationPause(bool paused) override;

  // Not owned; nullptr restores the built-in null backend.
  static void SetBackend(AudioBackend* backend);
  static AudioBackend& backend();
  static NullAudioBackend& nullBackend();

 private:
  bool appPaused_ = false;
  bool listenerPaused_ = false;
  std::vector<AudioSource*> sources_;  // this frame's copy of the source list, kept for its capacity
};
