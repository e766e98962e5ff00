#pragma once
// Building blocks shared by the effects and the music. Each returns a buffer that starts at
// silence (its envelope opens from zero), so it can be mixed in anywhere without a click.
#include <vector>

#include "sfxgen/Dsp.h"

namespace sfxgen {

// One partial of a struck body: frequency as a ratio of the base, level, decay time constant.
struct Partial {
  double ratio;
  double amp;
  double decay;
};
// Decaying sine partials: bells, coins, wood, metal.
Buffer Struck(double baseHz, const std::vector<Partial>& partials, double seconds, double attack = 0.0008);
// A glockenspiel-like chime: harmonic body plus the bar's inharmonic 2.76 and 5.4 partials.
Buffer Chime(double hz, double decay, double seconds);
// A plucked string: harmonics fading faster the higher they are, with a short pick noise.
Buffer Pluck(Rng& rng, double hz, double decay, double seconds);

// A sine whose pitch falls from startHz to endHz with time constant `drop`: kicks and thuds.
Buffer Thump(double startHz, double endHz, double drop, double attack, double decay, double seconds);

enum class Band { Low, High, Pass };
// Filtered noise with an attack/decay envelope.
Buffer NoiseBurst(Rng& rng, Band band, double hz, double q, double attack, double decay, double seconds);
// Air rushing past: band noise sweeping from loHz to hiHz with a swell over its length.
Buffer Whoosh(Rng& rng, double loHz, double hiHz, double q, double seconds);
// A hand clap: three quick bursts (the palms meeting unevenly) and a short room tail.
Buffer Clap(Rng& rng);

// Stick-slip friction: a train of irregular pulses ringing resonators, as a hinge creaks or
// an iron door squeals. The pulse rate swells from rateLow to rateHigh and back.
struct Resonance {
  double hz;
  double q;
  double gain;
};
struct CreakShape {
  double seconds;
  double rateLow, rateHigh;  // pulses per second
  double wobbleHz;           // slow unevenness of the pull
  double jitter;             // 0..1, irregularity of the pulse spacing
  std::vector<Resonance> body;
  double fadeIn, fadeOut;
};
Buffer Creak(Rng& rng, const CreakShape& shape);

}  // namespace sfxgen
