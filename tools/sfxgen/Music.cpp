#include "sfxgen/Music.h"

#include <vector>

#include "sfxgen/Voices.h"

namespace sfxgen {

namespace {

struct Note {
  int step;    // sixteenths from the start of the bar
  int length;  // sixteenths
  int midi;
};

// I - V - vi - IV twice. Close voicings, so the stabs move by a step or two.
const int kChords[kMusicBars][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                    {60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
const int kBassRoots[kMusicBars] = {48, 43, 45, 41, 48, 43, 45, 41};

// The tune: a question over the first four bars, an answer climbing higher over the next four,
// ending on D so it steps up into the E it starts with.
const std::vector<Note> kMelody[kMusicBars] = {
    {{0, 2, 76}, {2, 2, 79}, {4, 4, 84}, {8, 2, 79}, {10, 2, 76}, {12, 4, 79}},
    {{0, 2, 74}, {2, 2, 79}, {4, 4, 83}, {8, 2, 81}, {10, 2, 79}, {12, 4, 74}},
    {{0, 2, 72}, {2, 2, 76}, {4, 4, 81}, {8, 2, 79}, {10, 2, 76}, {12, 4, 72}},
    {{0, 2, 77}, {2, 2, 81}, {4, 2, 84}, {6, 2, 81}, {8, 4, 79}},
    {{0, 2, 76}, {2, 2, 79}, {4, 2, 84}, {6, 2, 86}, {8, 4, 88}, {12, 4, 84}},
    {{0, 2, 83}, {2, 2, 81}, {4, 4, 79}, {8, 2, 74}, {10, 2, 79}, {12, 4, 83}},
    {{0, 2, 84}, {2, 2, 83}, {4, 4, 81}, {8, 2, 76}, {10, 2, 81}, {12, 4, 79}},
    {{0, 4, 77}, {4, 2, 81}, {6, 2, 79}, {8, 2, 77}, {10, 2, 74}, {12, 4, 74}},
};

// Bouncy octave bass: root, octave, root, fifth, octave, fifth (interval above the root).
const Note kBassPattern[] = {{0, 3, 0}, {4, 2, 12}, {6, 2, 0}, {8, 3, 7}, {12, 2, 12}, {14, 2, 7}};

double StepSeconds(int steps) { return static_cast<double>(steps * kMusicStepSamples) / kSampleRate; }

// A held tone of harmonics `amps`: attack, decay while held, release after `held` seconds.
Buffer Tone(double hz, double held, const std::vector<double>& amps, double attack, double decay,
            double release) {
  Buffer out = Silence(held + 5 * release);
  SineOsc phase(hz);
  StrikeEnvelope env(attack, decay);
  const double fall = Exp(-1.0 / (release * kSampleRate));
  double gate = 1.0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (TimeAt(static_cast<int>(i)) >= held) gate *= fall;
    double s = 0, c = 0;
    phase.Next(s, c);
    out[i] = static_cast<float>(Harmonics(s, c, hz, amps) * env.Next() * gate);
  }
  return out;
}

// The lead: a soft mallet, a sine whose knock (the 4th partial) dies within a few hundredths.
Buffer Mallet(double hz, double held) {
  Buffer out = Tone(hz, held, {1.0, 0.15, 0.1}, 0.003, 0.3, 0.08);
  SineOsc knock(4 * hz);
  StrikeEnvelope env(0.001, 0.04);
  for (float& v : out) v = static_cast<float>(v + 0.25 * env.Next() * knock.Next());
  return out;
}

void AddWrapped(Buffer& loop, const Buffer& clip, int start, double gain) {
  const size_t n = loop.size();
  for (size_t j = 0; j < clip.size(); ++j) {
    float& v = loop[(static_cast<size_t>(start) + j) % n];
    v = static_cast<float>(v + gain * clip[j]);
  }
}

void AddDrums(Buffer& loop, Rng& rng) {
  Buffer kick = Normalized(Thump(160, 55, 0.03, 0.001, 0.09, 0.3));
  MixAt(kick, Normalized(NoiseBurst(rng, Band::Low, 3000, 0.7, 0.0003, 0.003, 0.02)), 0, 0.2);
  Buffer snare = Normalized(NoiseBurst(rng, Band::Pass, 1800, 0.8, 0.001, 0.07, 0.25));
  MixAt(snare, Normalized(Thump(200, 180, 0.05, 0.001, 0.05, 0.2)), 0, 0.4);
  // A few different hats, taken in turn, so the offbeats do not sound like one sample.
  std::vector<Buffer> hats;
  for (int k = 0; k < 4; ++k)
    hats.push_back(Normalized(NoiseBurst(rng, Band::High, 7000, 0.7, 0.0005, 0.02, 0.08)));

  int hat = 0;
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const int at = bar * kMusicStepsPerBar * kMusicStepSamples;
    const auto step = [&](int s) { return at + s * kMusicStepSamples; };
    AddWrapped(loop, kick, step(0), 0.75);
    AddWrapped(loop, kick, step(8), 0.75);
    if (bar % 4 == 3) AddWrapped(loop, kick, step(10), 0.6);  // a push into the next phrase
    AddWrapped(loop, snare, step(4), 0.45);
    AddWrapped(loop, snare, step(12), 0.45);
    if (bar == kMusicBars - 1) {  // a little roll back to the top
      AddWrapped(loop, snare, step(13), 0.2);
      AddWrapped(loop, snare, step(14), 0.28);
      AddWrapped(loop, snare, step(15), 0.36);
    }
    for (int s = 0; s < kMusicStepsPerBar; s += 2) {
      AddWrapped(loop, hats[hat++ % hats.size()], step(s), s % 4 == 2 ? 0.22 : 0.12);
    }
  }
}

void AddBassAndChords(Buffer& loop) {
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const int at = bar * kMusicStepsPerBar * kMusicStepSamples;
    for (const Note& n : kBassPattern) {
      const double hz = MidiHz(kBassRoots[bar] + n.midi);
      const Buffer tone = Tone(hz, StepSeconds(n.length) - 0.02, {1.0, 0.5, 0.3, 0.15}, 0.004, 0.22, 0.015);
      AddWrapped(loop, tone, at + n.step * kMusicStepSamples, 0.45);
    }
    // Offbeat stabs: a mellow saw-like tone (harmonics rolling off faster than 1/n).
    const std::vector<double> mellow = {1.0, 0.5, 0.3, 0.18, 0.1, 0.06};
    for (int s = 2; s < kMusicStepsPerBar; s += 4) {
      for (int midi : kChords[bar]) {
        const Buffer tone = Tone(MidiHz(midi), StepSeconds(2), mellow, 0.006, 0.13, 0.05);
        AddWrapped(loop, tone, at + s * kMusicStepSamples, 0.16);
      }
    }
  }
}

void AddMelody(Buffer& loop) {
  Buffer lead(loop.size(), 0.0f);
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const int at = bar * kMusicStepsPerBar * kMusicStepSamples;
    for (const Note& n : kMelody[bar]) {
      AddWrapped(lead, Mallet(MidiHz(n.midi), StepSeconds(n.length) - 0.03), at + n.step * kMusicStepSamples,
                 1.0);
    }
  }
  // A dotted-eighth echo, summed around the loop: echo m of sample i comes from i - m*delay,
  // wrapping, which is what a loop playing forever would hear.
  const size_t n = lead.size();
  const size_t delay = 3 * kMusicStepSamples;
  const double feedback = 0.35;
  const double wet = 0.35;
  for (size_t i = 0; i < n; ++i) {
    double echoes = 0;
    double g = feedback;
    for (size_t m = 1; m <= 8; ++m, g *= feedback) echoes += g * lead[(i + n * m - delay * m) % n];
    loop[i] = static_cast<float>(loop[i] + 0.5 * (lead[i] + wet * echoes));
  }
}

}  // namespace

Buffer Music() {
  Rng rng(100);
  Buffer loop(static_cast<size_t>(kMusicLoopSamples), 0.0f);
  AddDrums(loop, rng);
  AddBassAndChords(loop);
  AddMelody(loop);
  return Normalized(std::move(loop), kPeak);
}

}  // namespace sfxgen
