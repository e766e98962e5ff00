/*
 * Converts float samples to 16-bit integers, then wraps them in a 44-byte header. Bytes are pushed
 * out by shifting, so the file is little-endian on any host.
 */
#include "sfxgen/Wav.h"

#include <cmath>
#include <stdexcept>

namespace sfxgen {

std::vector<int16_t> ToPcm16(const Buffer& samples) {
  std::vector<int16_t> pcm;
  pcm.reserve(samples.size());
  for (float v : samples) {
    // Written as a negated range test so that NaN, which fails both comparisons, throws too.
    if (!(v >= -1.0f && v <= 1.0f)) throw std::runtime_error("sample outside [-1, 1]");
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767.
    pcm.push_back(static_cast<int16_t>(std::lround(static_cast<double>(v) * 32767.0)));
  }
  return pcm;
}

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// The array size of 5 accepts only four-character literals; the terminator isn't written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: 1000 samples give 2000 data bytes, 2036 here and a
  // 2044-byte file.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * 2);  // bytes per second
  Put16(out, 2);                // bytes per frame
  Put16(out, 16);               // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace sfxgen
