/*
 * Implements the numeric core that sound recipes build on: deterministic math, a seeded noise
 * source, envelopes, oscillators, a filter and buffer mixing. Times in seconds become sample
 * positions through SampleCount, and buffers are filled one sample at a time. Oscillators,
 * StrikeEnvelope, Rng and Biquad carry state between calls, so each must be stepped once per
 * output sample and in order. Clips are then levelled with Normalized, layered with MixAt and
 * closed with Finish, which comes last because it sets the fades and the final level.
 */
#include "sfxgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = kPi * 2;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kInvLn2 = 1.44269504088896340736;
constexpr double kSqrtHalf = 0.70710678118654752440;
}  // namespace

// Rounds to the nearest sample: 0.0015 s is 33.075 samples, giving 33.
int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(SampleCount(seconds)), 0.0f); }

double SinCycles(double cycles) {
  double p = cycles - std::floor(cycles);
  // Wraps to [-0.5, 0.5) cycles, so 0.75 becomes -0.25.
  if (p >= 0.5) p -= 1.0;
  double x = p * kTwoPi;  // [-pi, pi)
  if (x > kHalfPi) {
    // Mirrors around a quarter turn, since sin(pi - x) = sin(x): 0.8 pi becomes 0.2 pi, where the
    // series converges quickly.
    x = kPi - x;
  } else if (x < -kHalfPi) {
    x = -kPi - x;
  }
  // Taylor series on [-pi/2, pi/2]; the x^21 term is below 1e-15.
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 10; ++n) {
    term = term * -x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double CosCycles(double cycles) { return SinCycles(cycles + 0.25); }

double Exp(double x) {
  if (x < -740.0) return 0.0;
  // A double overflows near exp(709.8), so the clamp keeps the result finite.
  if (x > 700.0) x = 700.0;
  // Splits x into k * ln2 + r so the series sees only a small r. For x = 1, k is 1 and r about
  // 0.307; the series gives 1.359 and ldexp doubles it to 2.718.
  const double k = std::floor(x * kInvLn2 + 0.5);
  const double r = x - k * kLn2;  // |r| <= ln2 / 2
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 16; ++n) {
    term = term * r / static_cast<double>(n);
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

double Ln(double x) {
  // A finite floor in place of minus infinity or NaN.
  if (x <= 0.0) return -740.0;
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  // Moves m to [sqrt(1/2), sqrt(2)), centred on 1, which keeps s small. For x = 8, frexp gives 0.5
  // and 4; this makes them 1 and 3, so the result is 3 * ln2.
  if (m < kSqrtHalf) {
    m *= 2.0;
    --e;
  }
  const double s = (m - 1.0) / (m + 1.0);  // |s| < 0.172
  const double s2 = s * s;
  double power = s;
  double sum = 0.0;
  // ln(m) = 2 * (s + s^3/3 + s^5/5 + ...), here up to s^29.
  for (int n = 1; n <= 29; n += 2) {
    sum += power / static_cast<double>(n);
    power *= s2;
  }
  return 2.0 * sum + static_cast<double>(e) * kLn2;
}

double Pow2(double x) { return Exp(x * kLn2); }

double MidiHz(double note) { return 440.0 * Pow2((note - 69.0) / 12.0); }

Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {
  // Xorshift maps zero to zero, so a zero state would never leave it.
  if (state_ == 0) state_ = 1;
}

double Rng::Uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const uint64_t v = state_ * 2685821657736338717ULL;
  // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so 1.0 is never
  // reached.
  return static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Bipolar() { return 2.0 * Uniform() - 1.0; }

double Strike(double t, double attack, double decay) {
  if (t < 0) return 0;
  // With a zero attack this branch is never taken, so there is no division by zero.
  if (t < attack) return t / attack;
  return Exp(-(t - attack) / decay);
}

double Window(double t, double length, double fadeIn, double fadeOut) {
  if (t < 0 || t > length) return 0;
  double g = 1;
  if (fadeIn > 0 && t < fadeIn) g = t / fadeIn;
  // Where the two fades overlap the smaller gain wins; they are not multiplied.
  if (fadeOut > 0 && t > length - fadeOut) g = std::min(g, (length - t) / fadeOut);
  return g;
}

double Phasor::Advance(double hz) {
  const double p = phase_;
  phase_ += hz / kSampleRate;
  // Dropping whole cycles is inaudible as long as callers multiply the phase by whole numbers
  // only, as for harmonics.
  phase_ -= std::floor(phase_);
  return p;
}

double Saw::Next(double hz) {
  const double dt = hz / kSampleRate;
  const double t = phase_;
  double v = 2.0 * t - 1.0;
  // polyBLEP: round off the jump over one sample on either side of the wrap.
  if (t < dt) {
    // Both corrections meet at the wrap: t = 0 gives -1 + 1 = 0, and t just below 1 gives 1 - 1 =
    // 0. They vanish one step away from it.
    const double u = t / dt;
    v -= u + u - u * u - 1.0;
  } else if (t > 1.0 - dt) {
    const double u = (t - 1.0) / dt;
    v -= u * u + u + u + 1.0;
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return v;
}

SineOsc::SineOsc(double hz) : stepSin_(SinCycles(hz / kSampleRate)), stepCos_(CosCycles(hz / kSampleRate)) {}

void SineOsc::Next(double& sine, double& cosine) {
  sine = sin_;
  cosine = cos_;
  // Held in a temporary because the cosine update still needs the old sine.
  const double s = sin_ * stepCos_ + cos_ * stepSin_;
  cos_ = cos_ * stepCos_ - sin_ * stepSin_;
  sin_ = s;
}

double SineOsc::Next() {
  double s = 0, c = 0;
  Next(s, c);
  return s;
}

StrikeEnvelope::StrikeEnvelope(double attack, double decay)
    : attack_(attack), decay_(decay), factor_(Exp(-1.0 / (decay * kSampleRate))) {}

double StrikeEnvelope::Next() {
  const double t = TimeAt(index_++);
  if (t < attack_) return t / attack_;
  if (decaying_) {
    value_ *= factor_;
  } else {
    // The attack usually ends between two samples, so the first decay value is computed from its
    // true time. An attack of 0.001 s is 22.05 samples, making index 23 the first; later values
    // just multiply by factor_.
    value_ = Exp(-(t - attack_) / decay_);
    decaying_ = true;
  }
  return value_;
}

double Harmonics(double sine, double cosine, double hz, const std::vector<double>& amps) {
  if (amps.empty()) return 0;
  const double s1 = sine;
  const double twoCos = 2.0 * cosine;
  double sum = amps[0] * s1;
  double prev = 0.0;
  double cur = s1;
  for (size_t n = 2; n <= amps.size(); ++n) {
    if (static_cast<double>(n) * hz > kMaxPartialHz) break;
    // sin(n*a) = 2*cos(a)*sin((n-1)*a) - sin((n-2)*a), starting from sin(0) = 0. At 2000 Hz the
    // loop stops after the 4th harmonic, as the 5th exceeds 9922.5 Hz.
    const double next = twoCos * cur - prev;
    prev = cur;
    cur = next;
    sum += amps[n - 1] * cur;
  }
  return sum;
}

// Dividing by a0 once spares Process the division. The sample history is left alone, so a sweep
// continues without a restart.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

namespace {
struct Coefs {
  double cosw, alpha;
};
Coefs Prepare(double hz, double q) {
  // Limits the centre to 10..10584 Hz and expresses it in cycles per sample, as SinCycles expects;
  // the floor on q prevents division by zero.
  const double f = std::clamp(hz, 10.0, 0.48 * kSampleRate) / kSampleRate;
  return {CosCycles(f), SinCycles(f) / (2.0 * std::max(q, 0.1))};
}
}  // namespace

void Biquad::SetLowpass(double hz, double q) {
  const Coefs c = Prepare(hz, q);
  Set((1 - c.cosw) / 2, 1 - c.cosw, (1 - c.cosw) / 2, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

void Biquad::SetHighpass(double hz, double q) {
  const Coefs c = Prepare(hz, q);
  Set((1 + c.cosw) / 2, -(1 + c.cosw), (1 + c.cosw) / 2, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

void Biquad::SetBandpass(double hz, double q) {
  const Coefs c = Prepare(hz, q);
  Set(c.alpha, 0, -c.alpha, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

double Biquad::Process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older slots must be filled first, or x1_ and y1_ would be lost.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void MixAt(Buffer& into, const Buffer& clip, double atSeconds, double gain) {
  // A negative time is moved to the start; the clip is not trimmed.
  const size_t start = static_cast<size_t>(std::max(0, SampleCount(atSeconds)));
  if (into.size() < start + clip.size()) into.resize(start + clip.size(), 0.0f);
  for (size_t i = 0; i < clip.size(); ++i) {
    into[start + i] = static_cast<float>(into[start + i] + gain * clip[i]);
  }
}

double PeakOf(const Buffer& b) {
  double peak = 0;
  for (float v : b) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  return peak;
}

Buffer Normalized(Buffer b, double peak) {
  const double current = PeakOf(b);
  // Avoids dividing by zero for silent or empty buffers.
  if (current <= 0) return b;
  const double gain = peak / current;
  for (float& v : b) v = static_cast<float>(v * gain);
  return b;
}

Buffer Finish(Buffer b, double fadeOutSeconds) {
  // DC blocker (about 14 Hz): filtered noise and pitch drops leave an offset behind.
  double xPrev = 0;
  double yPrev = 0;
  for (float& v : b) {
    // A constant input fades out: a step of 1 gives 1, 0.996, 0.992 and so on.
    const double y = v - xPrev + 0.996 * yPrev;
    xPrev = v;
    yPrev = y;
    v = static_cast<float>(y);
  }
  const int n = static_cast<int>(b.size());
  const int fadeIn = std::min(n, SampleCount(0.0015));
  for (int i = 0; i < fadeIn; ++i) b[i] = static_cast<float>(b[i] * (static_cast<double>(i) / fadeIn));
  // At least one sample, so a non-empty clip ends on zero even with no fade requested; at most n,
  // so short clips stay in range.
  const int fadeOut = std::min(n, std::max(1, SampleCount(fadeOutSeconds)));
  for (int i = 0; i < fadeOut; ++i) {
    // Quadratic, so a tail dies away the way a decay does rather than stopping at a corner.
    const double g = static_cast<double>(i) / fadeOut;
    // Counts back from the end: the last sample gets gain 0, and halfway through the fade the gain
    // is a quarter.
    float& v = b[n - 1 - i];
    v = static_cast<float>(v * g * g);
  }
  // Done last because the filter and the fades can change the peak; scaling leaves the zero ends
  // at zero.
  return Normalized(std::move(b), kPeak);
}

}  // namespace sfxgen
