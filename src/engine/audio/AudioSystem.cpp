#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace {
AudioBackend* g_backend = nullptr;
const bool registered = (World::RegisterSystemFactory([] { return std::make_unique<AudioSystem>(); }), true);
}  // namespace

NullAudioBackend& AudioSystem::nullBackend() {
  static NullAudioBackend b;
  return b;
}

// A fresh world starts unpaused, whatever the previous one left on the backend.
AudioSystem::AudioSystem() : listenerPaused_(AudioListener::pause) { backend().SetAllPaused(listenerPaused_); }

void AudioSystem::SetBackend(AudioBackend* backend) { g_backend = backend; }

AudioBackend& AudioSystem::backend() { return g_backend ? *g_backend : nullBackend(); }

void AudioSystem::OnFrameStart() {
  AudioBackend& b = backend();
  if (AudioListener::pause != listenerPaused_) {
    listenerPaused_ = AudioListener::pause;
    b.SetAllPaused(appPaused_ || listenerPaused_);
  }
  if (!appPaused_ && !listenerPaused_) b.Advance(Time::unscaledDeltaTime);
  sources_.assign(AudioSource::All().begin(), AudioSource::All().end());
  for (AudioSource* s : sources_) s->SyncVoices();
  sources_.clear();
}

void AudioSystem::OnApplicationPause(bool paused) {
  appPaused_ = paused;
  backend().SetAllPaused(appPaused_ || listenerPaused_);
}
