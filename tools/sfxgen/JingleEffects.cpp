#include <algorithm>
#include <cmath>
#include <iterator>

#include "sfxgen/Effects.h"
#include "sfxgen/Voices.h"

namespace sfxgen::effects {

// A bright rising C major arpeggio on chimes, the top note ringing on, two sparkles above it.
Buffer PlayerWon() {
  Buffer out = Silence(1.2);
  const struct {
    double note, at, decay, gain;
  } notes[] = {{72, 0.0, 0.32, 0.7},  {76, 0.09, 0.32, 0.75}, {79, 0.18, 0.32, 0.8},
               {84, 0.27, 0.55, 1.0}, {91, 0.36, 0.15, 0.25}, {96, 0.42, 0.15, 0.2}};
  for (const auto& n : notes) {
    MixAt(out, Normalized(Chime(MidiHz(n.note), n.decay, 1.2 - n.at)), n.at, n.gain);
  }
  out.resize(static_cast<size_t>(SampleCount(1.2)), 0.0f);
  return Finish(out, 0.25);
}

// A short bonk, then a hollow tone sliding two octaves down, its vibrato widening: sad.
Buffer CharacterDied() {
  Rng rng(6);
  Buffer out = Normalized(Thump(170, 75, 0.04, 0.001, 0.05, 0.25));
  for (float& v : out) v *= 0.6f;
  MixAt(out, Normalized(NoiseBurst(rng, Band::Low, 900, 0.7, 0.0005, 0.01, 0.06)), 0, 0.3);
  const double length = 0.68;
  Buffer fall = Silence(length);
  Phasor phase;
  for (size_t i = 0; i < fall.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double u = std::min(t / 0.62, 1.0);
    const double hz = 620 * Pow2(-2 * u) * (1 + 0.035 * u * SinCycles(6.5 * t));
    const double p = phase.Advance(hz);
    const double tone = SinCycles(p) + 0.12 * SinCycles(2 * p) + 0.3 * SinCycles(3 * p);
    fall[i] = static_cast<float>(tone * Window(t, length, 0.03, 0.3));
  }
  MixAt(out, Normalized(fall), 0.04, 0.9);
  return Finish(out, 0.06);
}

// Two party-popper pops, then a shower of tiny high ticks thinning out as the paper settles,
// over a faint rustle.
Buffer Confetti() {
  Rng rng(7);
  Buffer out = Silence(0.85);
  const auto pop = [&](double hz) {
    Buffer b = Normalized(NoiseBurst(rng, Band::Pass, hz, 0.8, 0.0005, 0.012, 0.08));
    MixAt(b, Normalized(Thump(440, 150, 0.01, 0.0005, 0.02, 0.08)), 0, 0.7);
    return b;
  };
  MixAt(out, pop(900), 0, 1.0);
  MixAt(out, pop(1150), 0.075, 0.8);
  MixAt(out, Normalized(NoiseBurst(rng, Band::High, 3500, 0.7, 0.03, 0.22, 0.75)), 0.04, 0.1);
  for (int k = 0; k < 40; ++k) {
    const double u = rng.Uniform();
    const double at = 0.05 + 0.72 * u * std::sqrt(u);  // denser early, like falling paper
    // One draw per statement: the order of draws must not depend on the compiler.
    const double hz = rng.Range(2600, 6500);
    const double decay = rng.Range(0.004, 0.012);
    const double level = rng.Range(0.2, 0.5) * (1.0 - 0.7 * u);
    MixAt(out, Struck(hz, {{1.0, 1.0, decay}}, 0.06, 0.0003), at, level);
  }
  return Finish(out, 0.12);
}

// A coin clink: two quick bright metallic strikes, the second higher; the near-unison partial
// gives the shimmer of a thin disc.
Buffer CashCollection() {
  Rng rng(8);
  const auto strike = [&](double hz) {
    Buffer b = Normalized(
        Struck(hz, {{1.0, 1.0, 0.11}, {1.006, 0.5, 0.11}, {2.31, 0.55, 0.06}, {3.47, 0.3, 0.035}}, 0.25));
    MixAt(b, Normalized(NoiseBurst(rng, Band::High, 5000, 0.7, 0.0002, 0.002, 0.01)), 0, 0.3);
    return b;
  };
  Buffer out = Silence(0.32);
  MixAt(out, strike(2093), 0, 0.8);
  MixAt(out, strike(2637), 0.065, 1.0);
  return Finish(out, 0.08);
}

// The sad trombone: four falling semitones, each opened with a mute "wah", the last one held
// with a slow vibrato, sagging and closing.
Buffer PlayerLost() {
  const struct {
    double note, at, length;
  } notes[] = {{62, 0.0, 0.19}, {61, 0.2, 0.19}, {60, 0.4, 0.19}, {59, 0.6, 0.56}};
  Buffer out = Silence(1.18);
  Saw saw;
  Biquad mute;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    size_t k = 0;
    while (k + 1 < std::size(notes) && t >= notes[k + 1].at) ++k;
    const bool last = k + 1 == std::size(notes);
    const double tn = t - notes[k].at;
    double hz = MidiHz(notes[k].note);
    if (last) {
      hz *= 1 + 0.025 * std::min(tn / 0.15, 1.0) * SinCycles(5.5 * tn);
      hz *= Pow2(-0.05 * std::max(0.0, tn - 0.3) / 0.26);
    }
    const double open = std::min(tn / 0.07, 1.0) * Exp(-tn / (last ? 0.35 : 0.25));
    mute.SetLowpass(350 + 1300 * open, 1.4);
    const double env = Window(tn, notes[k].length, 0.025, last ? 0.2 : 0.05);
    out[i] = static_cast<float>(mute.Process(saw.Next(hz)) * env);
  }
  return Finish(out, 0.12);
}

// A bouncy little dance: a plucked C major tune over an oom-pah bass, claps on the offbeats.
Buffer CharacterDancing() {
  Rng rng(15);
  Buffer out = Silence(1.15);
  const struct {
    double note, at, decay;
  } tune[] = {{67, 0.0, 0.2}, {72, 0.125, 0.2}, {76, 0.25, 0.2}, {72, 0.375, 0.2},
              {79, 0.5, 0.2}, {76, 0.625, 0.2}, {84, 0.75, 0.35}};
  for (const auto& n : tune) MixAt(out, Normalized(Pluck(rng, MidiHz(n.note), n.decay, 0.4)), n.at, 0.7);
  const struct { double note, at; } bass[] = {{48, 0.0}, {43, 0.25}, {48, 0.5}, {48, 0.75}};
  for (const auto& n : bass) MixAt(out, Normalized(Pluck(rng, MidiHz(n.note), 0.3, 0.4)), n.at, 0.5);
  MixAt(out, Normalized(Clap(rng)), 0.25, 0.45);
  MixAt(out, Normalized(Clap(rng)), 0.75, 0.45);
  out.resize(static_cast<size_t>(SampleCount(1.15)), 0.0f);
  return Finish(out, 0.2);
}

}  // namespace sfxgen::effects
