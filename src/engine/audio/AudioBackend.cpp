/*
 * A mixer that only keeps time. StartVoice stores a voice under a fresh id, Advance moves its
 * clock by real seconds times pitch, and a non-looping voice is erased at its end. Being present
 * in the map is therefore what counts as playing, even for a paused voice.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

int NullAudioBackend::StartVoice(const AudioClip& clip, const AudioVoiceParams& params, double startTime) {
  const double length = clip.length();
  if (length <= 0) return 0;
  const int id = nextId_++;
  voices_[id] = {length, std::clamp(startTime, 0.0, length), params, false};
  // Starting at or past the end still hands out a nonzero id, but its voice is already finished.
  if (!params.loop && startTime >= length) voices_.erase(id);
  return id;
}

void NullAudioBackend::StopVoice(int voice) { voices_.erase(voice); }

void NullAudioBackend::SetVoicePaused(int voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetVoiceParams(int voice, const AudioVoiceParams& params) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

bool NullAudioBackend::IsVoicePlaying(int voice) const { return voices_.count(voice) != 0; }

double NullAudioBackend::VoiceTime(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.time;
}

void NullAudioBackend::Advance(double seconds) {
  if (allPaused_ || seconds <= 0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) v.time += seconds * std::max(0.0f, v.params.pitch);
    if (v.time >= v.length) {
      if (!v.params.loop) {
        it = voices_.erase(it);
        continue;
      }
      // The remainder is kept: a 2 s loop at 1.9 s advanced by 0.5 s continues at 0.4 s.
      v.time = std::fmod(v.time, v.length);
    }
    ++it;
  }
}
