#pragma once
// One row of the effect table: which source plays which effect.
#include "engine/Engine.h"
#include "game/sound/SoundType.h"

template <class T>
class Reflector;
class AudioSource;

struct SoundData {
  SoundType soundType = SoundType::CutSound;
  Ref<AudioSource> audioSource;  // may be empty
  static void Reflect(Reflector<SoundData>& r);
};
