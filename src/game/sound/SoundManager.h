#pragma once
// The game's one sound service. Gameplay asks for effects by type; the service decides whether
// they play and plays them on the source the effect table assigns. It owns the looping music and
// holds the effects, music and haptics switches. It lives for the whole run, so the music keeps
// going across the scene reloads between attempts.
#include <vector>

#include "engine/Engine.h"
#include "game/sound/SoundData.h"

class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> Instance;

  // The switches. Only PlayMusic and StopMusic write _isMusic; the settings panel sets _isSound
  // directly and hazards with audio of their own read it.
  bool _isMusic = false;
  bool _isSound = false;
  bool _isHaptics = false;  // stored and shown; nothing vibrates

  Ref<AudioSource> musicAudioSource;
  // First matching row wins; a type may be missing.
  std::vector<SoundData> soundDatas;
  // Cool-down of the cash sound, seconds; runs down with scaled time.
  float timer = 0.05f;

  static void Reflect(Reflector<SoundManager>& r);
  void Awake() override;
  void Start() override;
  void Update() override;

  void PlaySound(SoundType soundType);
  void StopSound(SoundType soundType);
  void PlayCashSound();
  void PlayMusic();
  void StopMusic();

  bool EnableMusic() const { return _isMusic; }
  void SetEnableMusic(bool value);
  bool EnableSounds() const { return _isSound; }
  void SetEnableSounds(bool value) { _isSound = value; }
  bool EnableHaptics() const { return _isHaptics; }
  void SetEnableHaptics(bool value) { _isHaptics = value; }

 private:
  // A copy brought by a later load of the scene; it goes at the end of the frame.
  bool IsDuplicate() const { return Instance.get() != this; }
  AudioSource* SourceOf(SoundType soundType) const;
  void PlayCashOneShot();
};
