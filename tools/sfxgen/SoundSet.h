#pragma once
// The game's whole sound set: one effect per sound type, the music loop, and an index the
// scene data reads to map each type to its clip.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sfxgen/Dsp.h"

namespace sfxgen {

struct EffectRecipe {
  const char* name;  // the sound type's name; the file is <name>.wav
  int type;          // the sound type's value in the scene data
  Buffer (*make)();
};
// Ordered by type value.
const std::vector<EffectRecipe>& EffectRecipes();

inline constexpr const char* kMusicName = "Music";
inline constexpr const char* kIndexFileName = "sounds.json";

struct SoundFile {
  std::string name;  // file name inside the sounds folder
  std::vector<uint8_t> bytes;
};
// Every file of the set, rendered in memory: the effects, Music.wav and sounds.json.
std::vector<SoundFile> RenderSoundSet();
// Renders the set into `dir` (created when missing) and returns what it wrote.
// Throws std::runtime_error when a file cannot be written.
std::vector<SoundFile> WriteSoundSet(const std::filesystem::path& dir);

}  // namespace sfxgen
