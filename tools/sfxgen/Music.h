#pragma once
// The background music: a cheerful loop in C major.
#include "sfxgen/Dsp.h"

namespace sfxgen {

// A sixteenth note at 135 BPM is exactly 2450 samples, so every note starts on a whole sample
// and eight bars make a loop of exactly kMusicLoopSamples.
inline constexpr int kMusicStepSamples = 2450;
inline constexpr int kMusicStepsPerBar = 16;
inline constexpr int kMusicBars = 8;
inline constexpr int kMusicLoopSamples = kMusicStepSamples * kMusicStepsPerBar * kMusicBars;

// Rendered as one period of the loop played forever: whatever rings past the end (tails,
// echoes) is folded back onto the start, so the last sample runs straight into the first.
Buffer Music();

}  // namespace sfxgen
