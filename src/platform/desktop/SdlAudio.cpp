/*
 * Plays clips as voices on mixer channels, resampling each clip to the device's rate in software.
 * StartVoice builds a Voice, and Begin turns its clip into samples, wraps them in a chunk, takes a
 * channel and plays it. voices_ maps ids to voices while owner_ maps channels to ids, so both must
 * change together. A voice's time is counted by Advance rather than read from the mixer, and
 * finished voices are dropped by Reap, which runs from Advance and before a channel search.
 */
#include "platform/desktop/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints on stderr when a device is missing; the fallback below says
// it in one line instead. SDL has already loaded the library when its ALSA driver is current.
void QuietAlsa() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::string(driver) != "alsa") return;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
  dlclose(lib);
}

int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 8.0f) * 100.0f)); }
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const LineWriter& warn) {
  auto say = [&](const std::string& line) {
    if (warn)
      warn(line);
    else
      std::fprintf(stderr, "%s\n", line.c_str());
  };
  std::unique_ptr<SdlAudio> a(new SdlAudio);
  std::string error;
  if (a->TryOpen(error)) return a;
  // Asking for "alsa,dummy" does not fall back by itself; reopen on the dummy driver.
  say("hangwick: no sound device (" + error + "); using the dummy audio driver");
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (a->TryOpen(error)) return a;
  say("hangwick: the dummy audio driver does not open either (" + error + "); playing without sound");
  return nullptr;
}

bool SdlAudio::TryOpen(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  QuietAlsa();
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    // Undoes the init, so that the next attempt picks a driver again and meets the dummy hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  channels_ = std::clamp(channels_, 1, 2);
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  owner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
  Mix_ReserveChannels(1);  // kMusicChannel: never picked for "any free channel"
  open_ = true;
  return true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [id, v] : voices_) Release(v);
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the clip's samples as 16-bit frames at the device rate, from the cache while the clip's
// version is unchanged. A newer version replaces the cached pointer only; voices still playing the
// old buffer hold their own share of it.
SdlAudio::Pcm SdlAudio::Converted(const AudioClip& clip, float pitch) {
  const int key = PitchKey(pitch);
  const std::string name = clip.name + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(&clip)) + "/" +
                           std::to_string(key);
  Cached& c = cache_[name];
  if (c.pcm && c.version == clip.version) return c.pcm;
  // Linear resampling to the device rate; the pitch speeds playback up (and raises it).
  const int inCh = std::max(1, clip.channels);
  const std::vector<float>& data = clip.Decoded();
  const size_t inFrames = data.size() / static_cast<size_t>(inCh);
  // Source frames per output frame. A 22050 Hz clip at pitch 1 on a 44100 Hz device gives 0.5, so
  // 1000 frames become 2000; at pitch 2 it gives 1.0 and they stay 1000.
  const double step = static_cast<double>(clip.frequency) * key / 100.0 / frequency_;
  const size_t outFrames = step > 0 ? static_cast<size_t>(std::floor(static_cast<double>(inFrames) / step)) : 0;
  auto out = std::make_shared<std::vector<std::int16_t>>(outFrames * static_cast<size_t>(channels_));
  auto sample = [&](size_t frame, int ch) {
    // Interpolation reads one frame ahead, so the last frame is repeated at the end. An empty clip
    // has no output frames and never gets here, which keeps inFrames - 1 from wrapping.
    const size_t f = std::min(frame, inFrames - 1);
    if (inCh == 1) return data[f];
    if (channels_ == 1) return 0.5f * (data[f * inCh] + data[f * inCh + 1]);
    return data[f * inCh + std::min(ch, inCh - 1)];
  };
  for (size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * step;
    const size_t i0 = static_cast<size_t>(pos);
    // With a step of 0.5, output frame 3 sits at 1.5: half of frame 1 plus half of frame 2.
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    // A mono source gives every output channel the same value: work it out once.
    const int distinct = inCh == 1 ? 1 : channels_;
    for (int ch = 0; ch < distinct; ++ch) {
      const float s = sample(i0, ch) * (1 - t) + sample(i0 + 1, ch) * t;
      (*out)[i * channels_ + ch] = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    }
    for (int ch = distinct; ch < channels_; ++ch) (*out)[i * channels_ + ch] = (*out)[i * channels_];
  }
  c.version = clip.version;
  c.pcm = std::move(out);
  return c.pcm;
}

void SdlAudio::Reap() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    // A paused channel still counts as playing, so paused voices survive. Channel -1 marks a voice
    // that SetVoiceParams is restarting, which must stay in the map.
    if (v.channel >= 0 && !Mix_Playing(v.channel)) {
      Release(v);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

// Halts first, because the mixer reads the chunk and the chunk points into pcm; the samples go
// last. Resetting the fields makes a repeated call do nothing.
void SdlAudio::Release(Voice& v) {
  if (v.channel >= 0) {
    Mix_HaltChannel(v.channel);
    owner_[static_cast<size_t>(v.channel)] = 0;
    v.channel = -1;
  }
  if (v.chunk) Mix_FreeChunk(v.chunk);
  v.chunk = nullptr;
  v.pcm.reset();
}

// Picks a channel but does not claim it: the caller writes owner_ once the voice has started.
// Tries free channels, then grows the pool by 16 up to 256, then ends the oldest non-looping
// voice. Returns -1 when there is no such voice to end.
int SdlAudio::FreeChannel(bool looping) {
  Reap();
  if (looping && owner_[kMusicChannel] == 0) return kMusicChannel;
  for (size_t i = 1; i < owner_.size(); ++i)
    if (owner_[i] == 0) return static_cast<int>(i);
  if (owner_.size() < static_cast<size_t>(kMaxChannels)) {
    const size_t before = owner_.size();
    owner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(std::min<size_t>(before + 16, kMaxChannels)))), 0);
    if (owner_.size() > before) return static_cast<int>(before);
  }
  // Every channel busy: the oldest effect gives way.
  Voice* oldest = nullptr;
  for (auto& [id, v] : voices_)
    if (!v.params.loop && v.channel > 0 && (!oldest || v.order < oldest->order)) oldest = &v;
  if (!oldest) return -1;
  const int ch = oldest->channel;
  Release(*oldest);
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (&it->second == oldest) {
      voices_.erase(it);
      break;
    }
  return ch;
}

// Starts v, which must hold no channel, and fills in its playback fields only on success. On false
// v has nothing to release, but FreeChannel may already have ended another voice.
bool SdlAudio::Begin(Voice& v, double startTime) {
  Pcm pcm = Converted(*v.clip, v.params.pitch);
  const size_t frames = pcm->size() / static_cast<size_t>(channels_);
  if (frames == 0) return false;
  size_t first = static_cast<size_t>(std::clamp(startTime / v.length, 0.0, 1.0) * static_cast<double>(frames));
  if (first >= frames) {
    if (!v.params.loop) return false;
    first = 0;
  }
  if (v.params.loop && first > 0) {
    // A loop entered part-way: the tail then the head, so every later lap is whole.
    auto rotated = std::make_shared<std::vector<std::int16_t>>();
    // Frames A B C D entered at 1 become B C D A; the mixer repeats the whole chunk, so looping
    // just the tail would lose A.
    rotated->reserve(pcm->size());
    rotated->insert(rotated->end(), pcm->begin() + static_cast<std::ptrdiff_t>(first * channels_), pcm->end());
    rotated->insert(rotated->end(), pcm->begin(), pcm->begin() + static_cast<std::ptrdiff_t>(first * channels_));
    pcm = std::move(rotated);
    first = 0;
  }
  const size_t offset = first * static_cast<size_t>(channels_);
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm->data() + offset));
  const auto len = static_cast<Uint32>((pcm->size() - offset) * sizeof(std::int16_t));
  // The chunk borrows these samples without copying, so v.pcm has to outlive it.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, len);
  if (!chunk) return false;
  const int ch = FreeChannel(v.params.loop);
  if (ch < 0) {
    Mix_FreeChunk(chunk);
    return false;
  }
  Mix_Volume(ch, MixVolume(v.params.volume));
  if (Mix_PlayChannel(ch, chunk, v.params.loop ? -1 : 0) < 0) {
    Mix_FreeChunk(chunk);
    return false;
  }
  if (v.paused || allPaused_) Mix_Pause(ch);
  v.channel = ch;
  v.chunk = chunk;
  v.pcm = std::move(pcm);
  v.time = startTime;
  return true;
}

// Returns the new id, or 0 when nothing starts. Ids begin at 1 because 0 also means a free channel
// in owner_.
int SdlAudio::StartVoice(const AudioClip& clip, const AudioVoiceParams& params, double startTime) {
  const double length = clip.length();
  if (!open_ || length <= 0) return 0;
  if (!params.loop && startTime >= length - 1e-6) return 0;  // nothing left to hear
  Voice v;
  v.clip = &clip;
  v.length = length;
  v.params = params;
  v.order = ++started_;
  if (!Begin(v, std::clamp(startTime, 0.0, length))) return 0;
  const int id = nextId_++;
  owner_[static_cast<size_t>(v.channel)] = id;
  voices_.emplace(id, std::move(v));
  return id;
}

void SdlAudio::StopVoice(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Release(it->second);
  voices_.erase(it);
}

// Under a global pause, unpausing only clears the flag; SetAllPaused(false) resumes the channel
// later.
void SdlAudio::SetVoicePaused(int voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.paused = paused;
  if (paused)
    Mix_Pause(it->second.channel);
  else if (!allPaused_)
    Mix_Resume(it->second.channel);
}

void SdlAudio::SetVoiceParams(int voice, const AudioVoiceParams& params) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  const bool restart = PitchKey(params.pitch) != PitchKey(v.params.pitch) || params.loop != v.params.loop;
  v.params = params;
  if (!restart) {
    Mix_Volume(v.channel, MixVolume(params.volume));
    return;
  }
  // The mixer cannot change speed or looping on a playing channel: carry on from here anew.
  const double at = v.time;
  // Frees the channel first so that the restart can take it again. v stays in voices_ with channel
  // -1, which both Reap and the search for the oldest effect pass over.
  Release(v);
  if (Begin(v, at))
    owner_[static_cast<size_t>(v.channel)] = voice;
  else
    voices_.erase(it);
}

bool SdlAudio::IsVoicePlaying(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.channel >= 0 && Mix_Playing(it->second.channel) != 0;
}

double SdlAudio::VoiceTime(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.time;
}

int SdlAudio::ChannelOf(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1 : it->second.channel;
}

void SdlAudio::Advance(double seconds) {
  if (allPaused_ || seconds <= 0) return;
  for (auto& [id, v] : voices_) {
    if (v.paused) continue;
    // Clip time runs with pitch: 0.5 s at pitch 2 moves it 1 s. A negative pitch holds it still.
    v.time += seconds * std::max(0.0f, v.params.pitch);
    if (v.time >= v.length) v.time = v.params.loop ? std::fmod(v.time, v.length) : v.length;
  }
  Reap();
}

void SdlAudio::SetAllPaused(bool paused) {
  allPaused_ = paused;
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
    return;
  }
  // Resumes every channel, so voices paused on their own must be paused again below.
  Mix_Resume(-1);
  for (auto& [id, v] : voices_)
    if (v.paused) Mix_Pause(v.channel);
}
