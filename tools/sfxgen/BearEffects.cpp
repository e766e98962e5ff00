#include <algorithm>

#include "sfxgen/Effects.h"
#include "sfxgen/Voices.h"

namespace sfxgen::effects {

namespace {

// A big animal's voice: a low sawtooth "throat" with a subharmonic and a rough flutter,
// shaped by two moving mouth formants and a fixed upper one.
struct VoiceShape {
  double seconds;
  double pitchStart, pitchPeak, pitchEnd, peakAt;  // Hz; the contour peaks at peakAt (0..1)
  double f1Start, f1End, f2Start, f2End;           // formant centres, Hz
  double growl;                                    // 0..1, roughness and subharmonic
  double breath;                                   // noise in the source
  double attack, release;
};

double Lerp(double a, double b, double u) { return a + (b - a) * u; }

Buffer Voice(Rng& rng, const VoiceShape& s) {
  Buffer out = Silence(s.seconds);
  Saw throat;
  Saw sub;
  Biquad flutter, f1, f2, f3;
  flutter.SetLowpass(35, 0.7);
  f3.SetBandpass(2500, 6);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double u = t / s.seconds;
    const double pitch = u < s.peakAt ? Lerp(s.pitchStart, s.pitchPeak, u / s.peakAt)
                                      : Lerp(s.pitchPeak, s.pitchEnd, (u - s.peakAt) / (1 - s.peakAt));
    // Slow random flutter (a few tens of Hz), scaled to about unit size.
    const double rough = std::clamp(25.0 * flutter.Process(rng.Bipolar()), -1.0, 1.0);
    const double hz = pitch * (1 + 0.06 * s.growl * rough);
    double source = throat.Next(hz) * (1 + 0.5 * s.growl * rough) + 0.4 * s.growl * sub.Next(hz * 0.5);
    source += s.breath * rng.Bipolar();
    f1.SetBandpass(Lerp(s.f1Start, s.f1End, u), 5);
    f2.SetBandpass(Lerp(s.f2Start, s.f2End, u), 6);
    const double voiced = f1.Process(source) + 0.6 * f2.Process(source) + 0.25 * f3.Process(source);
    out[i] = static_cast<float>(voiced * Window(t, s.seconds, s.attack, s.release));
  }
  return out;
}

}  // namespace

// A roar rising then falling in pitch, rough and open-mouthed, with the swipe of a paw.
Buffer BearAttack() {
  Rng rng(16);
  Buffer out = Normalized(Voice(rng, {0.95, 70, 125, 60, 0.3, 450, 380, 950, 800, 0.9, 0.25, 0.08, 0.35}));
  MixAt(out, Normalized(Whoosh(rng, 500, 2500, 1.2, 0.18)), 0.42, 0.35);
  out.resize(static_cast<size_t>(SampleCount(1.0)), 0.0f);
  return Finish(out, 0.08);
}

// Three chomps: a crunch of tiny cracks, the low "nom" of the jaw and a short grunt.
Buffer BearEating() {
  Rng rng(17);
  const auto chomp = [&]() {
    Buffer gate = Silence(0.12);
    for (int k = 0; k < 18; ++k) {
      const int at = SampleCount(rng.Range(0.0, 0.09));
      const double amp = rng.Range(0.3, 1.0);
      for (size_t i = static_cast<size_t>(at); i < gate.size(); ++i) {
        gate[i] = static_cast<float>(gate[i] + amp * Strike(TimeAt(static_cast<int>(i) - at), 0.0003, 0.003));
      }
    }
    Biquad band;
    band.SetBandpass(2200, 1.1);
    Buffer crunch = gate;
    for (float& v : crunch) v = static_cast<float>(band.Process(rng.Bipolar()) * v);
    Buffer b = Normalized(crunch);
    MixAt(b, Normalized(Thump(150, 95, 0.03, 0.003, 0.05, 0.15)), 0, 0.6);
    MixAt(b, Normalized(Voice(rng, {0.14, 95, 105, 85, 0.3, 500, 450, 1000, 900, 0.6, 0.15, 0.02, 0.08})),
          0.01, 0.5);
    return b;
  };
  Buffer out = Silence(0.8);
  MixAt(out, chomp(), 0, 1.0);
  MixAt(out, chomp(), 0.28, 0.85);
  MixAt(out, chomp(), 0.56, 0.95);
  return Finish(out, 0.06);
}

// A long groan sinking in pitch, the mouth closing from "aah" to "ooh", then the body falls.
Buffer BearDie() {
  Rng rng(20);
  Buffer out = Normalized(Voice(rng, {1.0, 115, 120, 48, 0.1, 700, 330, 1150, 650, 0.5, 0.2, 0.05, 0.45}));
  MixAt(out, Normalized(Thump(75, 40, 0.05, 0.002, 0.09, 0.23)), 0.92, 0.6);
  MixAt(out, Normalized(NoiseBurst(rng, Band::Low, 600, 0.7, 0.001, 0.04, 0.2)), 0.92, 0.35);
  out.resize(static_cast<size_t>(SampleCount(1.15)), 0.0f);
  return Finish(out, 0.08);
}

}  // namespace sfxgen::effects
