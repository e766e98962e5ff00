/*
 * Plays effects and music according to the player's switches. Awake claims the shared instance and
 * Start loads the stored switches into it; duplicates skip both Start and Update. Effects are
 * looked up by type in the table, while the cash sound has its own path with a cool-down that
 * Update counts down.
 */
#include "game/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "game/addons/Debugger.h"
#include "game/addons/Prefs.h"
#include "game/ui/UIManager.h"
#include "game/addons/SingleInstance.h"

using AddOns::Debugger;
using AddOns::Prefs;

// Holding space rattles the coin clink every frame: a development aid, kept out of release builds.
#if !defined(NDEBUG) || defined(HW_DEVELOPMENT)
#define HW_SOUND_DEV_KEYS 1
#else
#define HW_SOUND_DEV_KEYS 0
#endif

void SoundData::Reflect(Reflector<SoundData>& r) {
  r.Field("soundType", &SoundData::soundType).Field("audioSource", &SoundData::audioSource);
}

void SoundManager::Reflect(Reflector<SoundManager>& r) {
  r.Field("musicAudioSource", &SoundManager::musicAudioSource)
      .Field("soundDatas", &SoundManager::soundDatas)
      .Field("timer", &SoundManager::timer)
      .Method("PlayCashSound", &SoundManager::PlayCashSound)
      .Method("PlayMusic", &SoundManager::PlayMusic)
      .Method("StopMusic", &SoundManager::StopMusic);
}
HW_REGISTER_COMPONENT(SoundManager)

void SoundManager::Awake() {
  AddOns::ClaimInstance(Instance, this, AddOns::InstanceLifetime::RunDetached);
  if (musicAudioSource) musicAudioSource->loop = true;
}

void SoundManager::Start() {
  // The switches are read once per run, by the instance that stays.
  if (IsDuplicate()) return;
  // Until this runs the switch is false, so PlaySound stays silent.
  _isSound = Prefs::SoundsToggle();
  // Goes through the two methods so that the flag and the source agree from the start.
  if (Prefs::MusicToggle())
    PlayMusic();
  else
    StopMusic();
  _isHaptics = Prefs::HapticsToggle();
}

void SoundManager::Update() {
  if (IsDuplicate()) return;
  // Runs on below zero without a floor; only its sign is tested.
  timer -= Time::deltaTime;
#if HW_SOUND_DEV_KEYS
  if (Input::GetKey(KeyCode::Space)) PlayCashOneShot();
#endif
}

AudioSource* SoundManager::SourceOf(SoundType soundType) const {
  // The search ends at the first row of the type even if its source is empty, so null means either
  // no row or no source.
  for (const SoundData& data : soundDatas)
    if (data.soundType == soundType) return data.audioSource.get();
  return nullptr;
}

void SoundManager::PlaySound(SoundType soundType) {
  if (UIManager::DisplayingSplashScreen) return;
  // The switch is read from the shared instance, so a call that lands on a duplicate still follows
  // the current setting.
  if (!Instance || !Instance->_isSound) return;
  AudioSource* source = SourceOf(soundType);
  // An effect never restarts or layers over itself.
  if (source && !source->isPlaying()) source->Play();
}

void SoundManager::StopSound(SoundType soundType) {
  if (UIManager::DisplayingSplashScreen) return;
  if (AudioSource* source = SourceOf(soundType)) {
    source->Stop();
    return;
  }
  Debugger::LogError(fmt::format("SoundManager: SoundType {0} not found or audio source is not assigned.",
                                 EnumName(soundType)));
}

void SoundManager::PlayCashSound() {
  // The timer must be below zero, not just at it. With frames of 0.02 s it goes 0.05, 0.03, 0.01,
  // -0.01, so the next clink can sound after three frames.
  if (timer < 0 && SourceOf(SoundType::CashCollection)) {
    PlayCashOneShot();
    timer = 0.05f;
  }
}

void SoundManager::PlayCashOneShot() {
  // One-shots can overlap, so a run of coins rattles where PlaySound would skip an effect that is
  // still playing.
  if (AudioSource* source = SourceOf(SoundType::CashCollection)) source->PlayOneShot(source->clip);
}

void SoundManager::PlayMusic() {
  _isMusic = true;
  // Music that is already playing is left alone, so repeated calls do not restart the track.
  if (musicAudioSource && !musicAudioSource->isPlaying()) musicAudioSource->Play();
}

void SoundManager::StopMusic() {
  _isMusic = false;
  if (musicAudioSource) musicAudioSource->Stop();
}

void SoundManager::SetEnableMusic(bool value) {
  if (value)
    PlayMusic();
  else
    StopMusic();
}
