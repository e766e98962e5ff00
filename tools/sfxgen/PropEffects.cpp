#include "sfxgen/Effects.h"
#include "sfxgen/Voices.h"

namespace sfxgen::effects {

// A gunshot: a sharp broadband crack, a low boom under it and a short room tail.
Buffer Shooting() {
  Rng rng(5);
  Buffer out = Normalized(NoiseBurst(rng, Band::High, 1200, 0.7, 0.0003, 0.012, 0.1));
  MixAt(out, Normalized(Thump(190, 55, 0.025, 0.001, 0.07, 0.3)), 0, 0.85);
  MixAt(out, Normalized(NoiseBurst(rng, Band::Low, 1100, 0.6, 0.003, 0.11, 0.45)), 0, 0.35);
  return Finish(out, 0.12);
}

// A heavy wooden piece landing: a knock on the plank's low modes, a thud, and one small bounce.
Buffer WoodGround() {
  Rng rng(9);
  Buffer hit = Normalized(
      Struck(190, {{1.0, 1.0, 0.06}, {2.32, 0.6, 0.04}, {5.16, 0.35, 0.025}, {9.2, 0.15, 0.014}}, 0.3));
  MixAt(hit, Normalized(Thump(115, 65, 0.03, 0.002, 0.06, 0.3)), 0, 0.8);
  MixAt(hit, Normalized(NoiseBurst(rng, Band::Low, 2000, 0.7, 0.0005, 0.008, 0.05)), 0, 0.5);
  Buffer out = Silence(0.42);
  MixAt(out, hit, 0, 1.0);
  MixAt(out, hit, 0.11, 0.3);
  return Finish(out, 0.08);
}

// The pivot swinging into its stop: a hollow clack of a lighter piece, then two small rattles.
Buffer WoodObstacle() {
  Rng rng(10);
  Buffer clack = Normalized(
      Struck(330, {{1.0, 1.0, 0.035}, {2.08, 0.7, 0.025}, {4.1, 0.45, 0.016}, {7.4, 0.2, 0.01}}, 0.25));
  MixAt(clack, Normalized(Struck(140, {{1.0, 1.0, 0.05}}, 0.25)), 0, 0.4);
  MixAt(clack, Normalized(NoiseBurst(rng, Band::Pass, 2500, 1.2, 0.0003, 0.004, 0.03)), 0, 0.5);
  Buffer out = Silence(0.45);
  MixAt(out, clack, 0, 1.0);
  MixAt(out, clack, 0.075, 0.45);
  MixAt(out, clack, 0.13, 0.22);
  return Finish(out, 0.08);
}

// Boing: a twangy tone that rises as the coil stretches, wobbling fast and calming down; its
// upper harmonics fade first, so it goes from twang to a round hum.
Buffer Spring() {
  Buffer out = Silence(0.7);
  Phasor phase;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double base = 160 + 150 * (1 - Exp(-t / 0.18));
    const double hz = base * (1 + 0.3 * Exp(-t / 0.22) * SinCycles(15 * t));
    const double p = phase.Advance(hz);
    const double bright = Exp(-t / 0.15);
    const double tone = SinCycles(p) + (0.15 + 0.5 * bright) * SinCycles(2 * p) +
                        (0.05 + 0.3 * bright) * SinCycles(3 * p) + 0.18 * bright * SinCycles(4 * p);
    out[i] = static_cast<float>(Strike(t, 0.003, 0.25) * tone);
  }
  return Finish(out, 0.12);
}

// Zap: a bright buzzing tone diving from 2 kHz to a low hum, over an electric sizzle.
Buffer LaserHit() {
  Rng rng(14);
  Buffer out = Silence(0.4);
  Phasor carrier;
  Biquad sizzle;
  sizzle.SetHighpass(4000, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double hz = 260 + 1900 * Exp(-t / 0.06);
    const double p = carrier.Advance(hz);
    // Phase modulation by the carrier itself: harmonic, saw-like, and dimming as it falls.
    const double zap = SinCycles(p + 0.32 * Exp(-t / 0.12) * SinCycles(p));
    const double hum = 0.5 + 0.5 * SinCycles(100 * t);
    const double crackle = sizzle.Process(rng.Bipolar()) * hum * hum;
    out[i] = static_cast<float>(0.8 * zap * Strike(t, 0.001, 0.09) + 0.5 * crackle * Strike(t, 0.002, 0.12));
  }
  return Finish(out, 0.1);
}

// The cage dropping: air rushing, then a heavy thud with the crash of the frame, the clang of
// its iron (pairs of close partials beat like a big bell) and the bars rattling after.
Buffer PrisonFall() {
  Rng rng(18);
  Buffer out = Normalized(Whoosh(rng, 400, 1200, 1.0, 0.16));
  for (float& v : out) v *= 0.25f;
  const double impact = 0.14;
  MixAt(out, Normalized(Thump(110, 50, 0.05, 0.002, 0.12, 0.6)), impact, 1.0);
  MixAt(out, Normalized(NoiseBurst(rng, Band::Low, 3000, 0.6, 0.001, 0.05, 0.4)), impact, 0.5);
  const Buffer clang = Struck(196,
                              {{1.0, 1.0, 0.35},
                               {1.017, 0.6, 0.35},
                               {2.71, 0.7, 0.28},
                               {4.43, 0.55, 0.22},
                               {6.9, 0.4, 0.16},
                               {10.3, 0.2, 0.1}},
                              1.2 - impact);
  MixAt(out, Normalized(clang), impact, 0.9);
  for (int k = 0; k < 6; ++k) {
    const double at = impact + rng.Range(0.06, 0.55);
    const Buffer tick = Struck(rng.Range(900, 1500), {{1.0, 1.0, 0.03}, {2.6, 0.5, 0.02}}, 0.1);
    MixAt(out, Normalized(tick), at, 0.25 * (1.0 - 0.1 * k));
  }
  out.resize(static_cast<size_t>(SampleCount(1.2)), 0.0f);
  return Finish(out, 0.2);
}

// The cell door: the lock clanks open, then the barred door swings on a squealing iron hinge
// (fast slips ringing high, narrow metal resonances).
Buffer PrisonDoor() {
  Rng rng(19);
  Buffer out = Normalized(
      Struck(420, {{1.0, 1.0, 0.09}, {2.46, 0.7, 0.07}, {4.07, 0.5, 0.05}, {6.2, 0.3, 0.03}}, 0.35));
  MixAt(out, Normalized(NoiseBurst(rng, Band::Pass, 3000, 1.0, 0.0003, 0.006, 0.04)), 0, 0.5);
  MixAt(out, Normalized(Thump(120, 70, 0.02, 0.001, 0.05, 0.2)), 0, 0.4);
  const CreakShape hinge{0.6,  180, 420, 4.5, 0.08, {{1850, 14, 1.0}, {3300, 16, 0.6}, {4700, 18, 0.3}},
                         0.08, 0.2};
  MixAt(out, Normalized(Creak(rng, hinge)), 0.16, 0.55);
  return Finish(out, 0.1);
}

}  // namespace sfxgen::effects
