/*
 * Turns a component's settings into backend voices. Each source holds at most one main voice for
 * its clip plus a list of one-shots, all as backend ids, with 0 meaning no main voice. Enabling a
 * source puts it in a shared list that the audio system walks every frame to call SyncVoices;
 * disabling stops its voices and takes it out. Since voices end on their own in the backend,
 * Forget clears stale ids before code relies on them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/data/Reflect.h"

namespace {
std::vector<AudioSource*>& List() {
  static std::vector<AudioSource*> list;
  return list;
}
}  // namespace

void AudioSource::Reflect(Reflector<AudioSource>& r) {
  r.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}
HW_REGISTER_COMPONENT(AudioSource)

void AudioListener::Reflect(Reflector<AudioListener>&) {}
HW_REGISTER_COMPONENT(AudioListener)

const std::vector<AudioSource*>& AudioSource::All() { return List(); }

void AudioSource::OnEnable() {
  auto& list = List();
  // Guards against a second entry, which would make the source sync twice per frame.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  std::erase(List(), this);
}

void AudioSource::OnDestroy() { Stop(); }

AudioSource::~AudioSource() {
  // Repeated here so that no dangling pointer stays in the shared list if the source is destroyed
  // while still in it.
  std::erase(List(), this);
  Stop();
}

AudioVoiceParams AudioSource::ParamsFor(float volumeScale, bool looping) const {
  AudioVoiceParams p;
  // Only the source's own volume is clamped; the scale and listener volume multiply afterwards.
  // Volume 0.5, scale 0.5 and listener 0.8 give 0.2.
  p.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * volumeScale * AudioListener::volume;
  p.pitch = std::clamp(pitch, 0.0f, 3.0f);
  p.loop = looping;
  return p;
}

// Drops voices the backend has finished.
void AudioSource::Forget() {
  const AudioBackend& b = AudioSystem::backend();
  if (voice_ && !b.IsVoicePlaying(voice_)) {
    voice_ = 0;
    paused_ = false;
  }
  std::erase_if(oneShots_, [&](const OneShot& o) { return !b.IsVoicePlaying(o.voice); });
}

void AudioSource::Play() {
  AudioBackend& b = AudioSystem::backend();
  if (voice_) b.StopVoice(voice_);
  voice_ = 0;
  paused_ = false;
  // A start time left by SetTime is used up by this call even if nothing can play, so it never
  // carries over to a later Play.
  const float start = pendingTime_;
  pendingTime_ = 0;
  if (!clip || !isActiveAndEnabled()) return;
  voice_ = b.StartVoice(*clip, ParamsFor(1, loop), start);
}

void AudioSource::Stop() {
  AudioBackend& b = AudioSystem::backend();
  if (voice_) b.StopVoice(voice_);
  for (const OneShot& o : oneShots_) b.StopVoice(o.voice);
  voice_ = 0;
  paused_ = false;
  oneShots_.clear();
}

void AudioSource::Pause() {
  Forget();
  // With nothing sounding the source does not become paused.
  if (!voice_ && oneShots_.empty()) return;
  AudioBackend& b = AudioSystem::backend();
  if (voice_) b.SetVoicePaused(voice_, true);
  for (const OneShot& o : oneShots_) b.SetVoicePaused(o.voice, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  AudioBackend& b = AudioSystem::backend();
  if (voice_) b.SetVoicePaused(voice_, false);
  for (const OneShot& o : oneShots_) b.SetVoicePaused(o.voice, false);
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  const AudioBackend& b = AudioSystem::backend();
  if (voice_ && b.IsVoicePlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return b.IsVoicePlaying(o.voice); });
}

float AudioSource::time() const {
  const AudioBackend& b = AudioSystem::backend();
  return voice_ && b.IsVoicePlaying(voice_) ? static_cast<float>(b.VoiceTime(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  Forget();
  if (!voice_) {
    pendingTime_ = std::max(0.0f, seconds);
    return;
  }
  // The backend has no seek, so a playing voice is restarted at the new time. Play clears paused_,
  // hence the saved copy and the renewed pause afterwards.
  const bool wasPaused = paused_;
  pendingTime_ = std::max(0.0f, seconds);
  Play();
  if (wasPaused && voice_) {
    AudioSystem::backend().SetVoicePaused(voice_, true);
    paused_ = true;
  }
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  Forget();
  // One-shots never loop, whatever the source's loop setting. The volume scale is stored with the
  // id because SyncVoices recomputes the volume each frame.
  const int v = AudioSystem::backend().StartVoice(*oneShot, ParamsFor(volumeScale, false), 0);
  if (v) oneShots_.push_back({v, volumeScale});
}

void AudioSource::SyncVoices() {
  Forget();
  AudioBackend& b = AudioSystem::backend();
  if (voice_) b.SetVoiceParams(voice_, ParamsFor(1, loop));
  for (const OneShot& o : oneShots_) b.SetVoiceParams(o.voice, ParamsFor(o.volumeScale, false));
}
