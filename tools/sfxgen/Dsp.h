#pragma once
// Signal-processing basics of the sound generator: math, noise, envelopes, oscillators, filters
// and the buffer operations the recipes are written with.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfxgen {

inline constexpr int kSampleRate = 22050;
// Partials above this are left out, so nothing folds back under the Nyquist limit.
inline constexpr double kMaxPartialHz = 0.45 * kSampleRate;
// Every clip leaves the generator peaking here (-1 dBFS), well clear of clipping.
inline constexpr double kPeak = 0.89;

using std::size_t;
using Buffer = std::vector<float>;

int SampleCount(double seconds);
inline double TimeAt(int index) { return static_cast<double>(index) / kSampleRate; }
Buffer Silence(double seconds);

// Replacements for libm built only from IEEE arithmetic: the committed WAVs must come out
// byte-identical from debug, release and sanitizer builds and from any libm.
double SinCycles(double cycles);  // sin(2*pi*cycles)
double CosCycles(double cycles);
double Exp(double x);
double Ln(double x);
double Pow2(double x);
double MidiHz(double note);  // 69 = A4 = 440 Hz

// xorshift64*: the same seed gives the same clip everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  double Uniform();  // [0, 1)
  double Bipolar();  // [-1, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t state_;
};

// Linear attack, then exponential decay with time constant `decay`; 0 before t = 0.
double Strike(double t, double attack, double decay);
// 1 inside [0, length] with linear fades at both ends, 0 outside.
double Window(double t, double length, double fadeIn, double fadeOut);

// Phase in cycles; a frequency that changes per sample keeps the waveform continuous.
class Phasor {
 public:
  explicit Phasor(double phase = 0) : phase_(phase) {}
  double Advance(double hz);  // returns the phase before the step

 private:
  double phase_;
};

// Band-limited sawtooth (polyBLEP): bright voiced sources without aliasing whistles.
class Saw {
 public:
  double Next(double hz);

 private:
  double phase_ = 0;
};

// A fixed-frequency sine by rotation, one complex multiply per sample: the cheap oscillator
// for the many held and struck partials.
class SineOsc {
 public:
  explicit SineOsc(double hz);
  // The current sine and cosine, then one step on.
  void Next(double& sine, double& cosine);
  double Next();

 private:
  double sin_ = 0, cos_ = 1, stepSin_, stepCos_;
};

// Strike() sample by sample, one multiply per sample once the attack is over.
class StrikeEnvelope {
 public:
  StrikeEnvelope(double attack, double decay);
  double Next();

 private:
  int index_ = 0;
  bool decaying_ = false;
  double attack_, decay_, value_ = 0, factor_;
};

// Sum of harmonics 1..amps.size() of a phase given by its sine and cosine (Chebyshev
// recurrence); harmonics above kMaxPartialHz are skipped.
double Harmonics(double sine, double cosine, double hz, const std::vector<double>& amps);

// RBJ biquad; the coefficients may be changed every sample for sweeps.
class Biquad {
 public:
  void SetLowpass(double hz, double q);
  void SetHighpass(double hz, double q);
  void SetBandpass(double hz, double q);  // 0 dB at the centre frequency
  double Process(double x);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds `clip` into `into` from `atSeconds` on, growing `into` when the clip runs past its end.
void MixAt(Buffer& into, const Buffer& clip, double atSeconds, double gain);
double PeakOf(const Buffer& b);
// Scaled so that the largest magnitude is `peak`; a silent buffer stays silent.
Buffer Normalized(Buffer b, double peak = 1.0);
// The last step of every effect: DC removed, a short fade-in, a fade-out over the last
// `fadeOutSeconds`, and the level set to kPeak.
Buffer Finish(Buffer b, double fadeOutSeconds);

}  // namespace sfxgen
