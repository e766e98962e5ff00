#pragma once
// Sound data: interleaved float samples (-1..1). Named clips come from content/sounds/<name>.wav
// or are registered by code that synthesises them; they live for the whole run. A file's
// header is checked when the clip is looked up; its samples are read the first time a backend
// asks for them (headless runs never do).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/AssetCodec.h"

class AudioClip {
 public:
  std::string name;
  int frequency = 44100;     // frames per second
  int channels = 1;          // 1 or 2
  std::vector<float> data;   // frames × channels, interleaved (empty until Decoded() for a file clip)
  int version = 0;           // bumped when the samples change (backends re-upload)

  int samples() const {
    if (!pendingFile_.empty()) return pendingFrames_;
    return channels > 0 ? static_cast<int>(data.size() / static_cast<size_t>(channels)) : 0;
  }
  float length() const { return frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency) : 0.0f; }
  // The samples, read from the clip's file first if that has not happened yet.
  const std::vector<float>& Decoded() const;
  bool decoded() const { return pendingFile_.empty(); }
  std::vector<std::int16_t> ToPcm16() const;

  // A 16-bit PCM WAV, mono or stereo. On failure returns false and sets `error` to one line
  // "<path>: <what>"; `out` is left alone.
  static bool LoadWav(const std::string& path, AudioClip& out, std::string& error);
  // Registers (or refills) a clip made by code. `samples` are interleaved frames.
  static AudioClip* Create(const std::string& name, std::vector<float> samples, int channels, int frequency);
  // The registered clip of that name, else content/sounds/<name>.wav (loaded once per file).
  // nullptr with `error` set when neither exists or the file is not a valid WAV.
  static AudioClip* Find(const std::string& name, std::string* error = nullptr);

 private:
  std::string pendingFile_;  // a file whose samples are not read yet
  std::uint64_t pendingOffset_ = 0;
  int pendingFrames_ = 0;
};

// Data files name clips; an unknown name or a broken file fails the load.
HW_NAMED_ASSET_CODEC(AudioClip, "a sound name")
