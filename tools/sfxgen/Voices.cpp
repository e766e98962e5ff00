/*
 * Computes each voice sample by sample from a time-based envelope and either sines or filtered
 * noise. Pluck and Chime build on Struck; the others run their own loops. Voices that take an Rng
 * advance the caller's generator, so adding, removing or reordering calls changes every later
 * noise drawn from it. Levels are left raw, and callers scale the result before mixing.
 */
#include "sfxgen/Voices.h"

#include <algorithm>

namespace sfxgen {

Buffer Struck(double baseHz, const std::vector<Partial>& partials, double seconds, double attack) {
  Buffer out = Silence(seconds);
  for (const Partial& p : partials) {
    const double hz = baseHz * p.ratio;
    // Partials too high to render are dropped one by one, so a high base note loses its top
    // partials but keeps the rest.
    if (hz > kMaxPartialHz) continue;
    SineOsc sine(hz);
    StrikeEnvelope env(attack, p.decay);
    // Partials simply add up: Chime's amplitudes total 1.61, so the sum can pass 1.
    for (float& v : out) v = static_cast<float>(v + p.amp * env.Next() * sine.Next());
  }
  return out;
}

Buffer Chime(double hz, double decay, double seconds) {
  return Struck(
      hz, {{1.0, 1.0, decay}, {2.0, 0.35, decay * 0.6}, {2.76, 0.18, decay * 0.3}, {5.4, 0.08, decay * 0.15}},
      seconds, 0.002);
}

Buffer Pluck(Rng& rng, double hz, double decay, double seconds) {
  std::vector<Partial> partials;
  for (int n = 1; n <= 10; ++n) {
    // Falls faster than 1/n: 1 for n = 1, 1/2.8 = 0.36 for n = 2, 1/46 = 0.02 for n = 10.
    const double amp = 1.0 / (n * (0.6 + 0.4 * n));
    partials.push_back({static_cast<double>(n), amp, decay / (1.0 + 0.7 * (n - 1))});
  }
  Buffer out = Normalized(Struck(hz, partials, seconds, 0.0015));
  MixAt(out, Normalized(NoiseBurst(rng, Band::Pass, hz * 4, 1.5, 0.0005, 0.006, 0.03)), 0, 0.15);
  return out;
}

Buffer Thump(double startHz, double endHz, double drop, double attack, double decay, double seconds) {
  Buffer out = Silence(seconds);
  Phasor phase;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double hz = endHz + (startHz - endHz) * Exp(-t / drop);
    // The pitch changes every sample, so phase is accumulated; hz * t would bend the pitch
    // wrongly. For 150 to 60 Hz with drop 0.03, hz is about 93 at t = 0.03.
    out[i] = static_cast<float>(Strike(t, attack, decay) * SinCycles(phase.Advance(hz)));
  }
  return out;
}

Buffer NoiseBurst(Rng& rng, Band band, double hz, double q, double attack, double decay, double seconds) {
  Buffer out = Silence(seconds);
  Biquad filter;
  switch (band) {
    case Band::Low:
      filter.SetLowpass(hz, q);
      break;
    case Band::High:
      filter.SetHighpass(hz, q);
      break;
    case Band::Pass:
      filter.SetBandpass(hz, q);
      break;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    out[i] = static_cast<float>(filter.Process(rng.Bipolar()) * Strike(t, attack, decay));
  }
  return out;
}

Buffer Whoosh(Rng& rng, double loHz, double hiHz, double q, double seconds) {
  Buffer out = Silence(seconds);
  Biquad band;
  // Sweeping in octaves makes the rise even to the ear: 700 to 4200 Hz is 2.58 octaves, so halfway
  // is about 1715 Hz, not 2450. Both frequencies must be positive.
  const double octaves = Ln(hiHz / loHz) / Ln(2.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double u = TimeAt(static_cast<int>(i)) / seconds;
    band.SetBandpass(loHz * Pow2(octaves * u), q);
    // Half a sine cycle, squared below: zero at the start, full in the middle, back to nearly zero
    // at the end.
    const double swell = SinCycles(0.5 * u);
    out[i] = static_cast<float>(band.Process(rng.Bipolar()) * swell * swell);
  }
  return out;
}

Buffer Clap(Rng& rng) {
  Buffer out = Silence(0.15);
  Biquad band;
  band.SetBandpass(1100, 1.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double env = Strike(t, 0.0005, 0.004) + 0.9 * Strike(t - 0.009, 0.0005, 0.004) +
                       0.8 * Strike(t - 0.018, 0.0005, 0.004) + 0.7 * Strike(t - 0.024, 0.001, 0.045);
    out[i] = static_cast<float>(band.Process(rng.Bipolar()) * env);
  }
  return out;
}

Buffer Creak(Rng& rng, const CreakShape& s) {
  Buffer out = Silence(s.seconds);
  std::vector<Biquad> body(s.body.size());
  for (size_t k = 0; k < body.size(); ++k) body[k].SetBandpass(s.body[k].hz, s.body[k].q);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double u = t / s.seconds;
    // Half a sine cycle again: rateLow at both ends, rateHigh midway, before the 12% wobble.
    double rate = s.rateLow + (s.rateHigh - s.rateLow) * SinCycles(0.5 * u);
    rate *= 1.0 + 0.12 * SinCycles(s.wobbleHz * t);
    phase += rate / kSampleRate * (1.0 + s.jitter * rng.Bipolar());
    double x = 0.02 * rng.Bipolar();  // the rub between the slips
    if (phase >= 1.0) {
      // Keeps the remainder rather than resetting to 0, so the average slip rate doesn't drift.
      phase -= 1.0;
      x += rng.Range(0.6, 1.0);
    }
    double y = 0;
    for (size_t k = 0; k < body.size(); ++k) y += s.body[k].gain * body[k].Process(x);
    out[i] = static_cast<float>(y * Window(t, s.seconds, s.fadeIn, s.fadeOut));
  }
  return out;
}

}  // namespace sfxgen
