#pragma once
// 16-bit PCM mono WAV encoding.
#include <cstdint>
#include <vector>

#include "sfxgen/Dsp.h"

namespace sfxgen {

// Rounds to 16 bits; values outside [-1, 1] are a bug in a recipe and throw.
std::vector<int16_t> ToPcm16(const Buffer& samples);
// A complete file: RIFF header, "fmt " chunk (PCM, mono, kSampleRate) and the "data" chunk.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm);

}  // namespace sfxgen
