#include <algorithm>

#include "sfxgen/Effects.h"
#include "sfxgen/Voices.h"

namespace sfxgen::effects {

// The swipe: a rising rush of air, and the snip of the rope parting near its loudest point.
Buffer CutSound() {
  Rng rng(1);
  Buffer out = Normalized(Whoosh(rng, 700, 4200, 1.4, 0.2));
  Buffer snip = Silence(0.2);
  Biquad bright;
  bright.SetHighpass(3000, 0.7);
  for (size_t i = 0; i < snip.size(); ++i) {
    const double t = TimeAt(static_cast<int>(i));
    const double click = bright.Process(rng.Bipolar()) * Strike(t, 0.0004, 0.006);
    const double ring = Strike(t, 0.0005, 0.03) * (SinCycles(3400 * t) + 0.5 * SinCycles(5150 * t));
    snip[i] = static_cast<float>(click + 0.25 * ring);
  }
  MixAt(out, Normalized(snip), 0.12, 0.8);
  return Finish(out, 0.06);
}

// Feet hitting the ground: a low falling body thud, the slap of the impact, a little dust.
Buffer Landing() {
  Rng rng(2);
  Buffer out = Normalized(Thump(150, 60, 0.03, 0.002, 0.08, 0.4));
  MixAt(out, Normalized(NoiseBurst(rng, Band::Low, 500, 0.7, 0.001, 0.03, 0.2)), 0, 0.7);
  MixAt(out, Normalized(NoiseBurst(rng, Band::Pass, 1800, 0.8, 0.004, 0.045, 0.2)), 0.006, 0.18);
  return Finish(out, 0.1);
}

// Five quick soft footfalls, alternating feet (a slightly different thump for each), each with
// the sole's short scuff.
Buffer Running() {
  Rng rng(3);
  Buffer out = Silence(0.95);
  for (int k = 0; k < 5; ++k) {
    const bool left = k % 2 == 0;
    Buffer step = Normalized(NoiseBurst(rng, Band::Low, left ? 650 : 820, 0.9, 0.002, 0.022, 0.12));
    MixAt(step, Normalized(Thump(left ? 105 : 120, 70, 0.02, 0.002, 0.03, 0.12)), 0, 0.6);
    MixAt(step, Normalized(NoiseBurst(rng, Band::Pass, 2600, 1.0, 0.006, 0.02, 0.08)), 0.025, 0.12);
    const double at = 0.01 + 0.19 * k + rng.Range(-0.006, 0.006);
    MixAt(out, step, at, left ? 1.0 : 0.85);
  }
  return Finish(out, 0.05);
}

// The latch clicks, then the hinge creaks: slow irregular slips that speed up as the door
// swings and slow again, ringing the wooden panel's resonances.
Buffer DoorOpen() {
  Rng rng(4);
  Buffer out = Silence(0.95);
  MixAt(out, Normalized(Struck(1900, {{1.0, 1.0, 0.008}, {1.63, 0.6, 0.006}, {2.9, 0.3, 0.004}}, 0.05)), 0,
        0.6);
  const CreakShape hinge{
      0.85, 28, 85, 3.2, 0.25, {{180, 5, 0.5}, {520, 7, 1.0}, {1250, 9, 0.7}, {2300, 10, 0.4}}, 0.08, 0.25};
  MixAt(out, Normalized(Creak(rng, hinge)), 0.07, 1.0);
  return Finish(out, 0.08);
}

// A button tap: a short high blip dropping a little in pitch, with a tiny tick on top.
Buffer TapSound() {
  Rng rng(11);
  Buffer out = Normalized(Thump(1500, 1050, 0.012, 0.0008, 0.018, 0.12));
  MixAt(out, Normalized(NoiseBurst(rng, Band::High, 3500, 0.7, 0.0003, 0.0025, 0.02)), 0, 0.35);
  return Finish(out, 0.03);
}

}  // namespace sfxgen::effects
