/*
 * Turns the recipe table into encoded files and writes them to disk. One table drives both the WAV
 * names and the JSON index, so the two can't drift apart. Rendering happens entirely in memory
 * before the first file is opened, so a recipe that throws leaves existing sounds untouched. The
 * index goes last, after all the audio it refers to.
 */
#include "sfxgen/SoundSet.h"

#include <fstream>
#include <stdexcept>

#include "sfxgen/Effects.h"
#include "sfxgen/Music.h"
#include "sfxgen/Wav.h"

namespace sfxgen {

const std::vector<EffectRecipe>& EffectRecipes() {
  using namespace effects;
  // Built on the first call and kept until exit, so the returned reference stays valid. The rows
  // hold function pointers; nothing is rendered until make() is called.
  static const std::vector<EffectRecipe> recipes = {
      {"CutSound", 0, CutSound},
      {"Landing", 1, Landing},
      {"Running", 2, Running},
      {"DoorOpen", 3, DoorOpen},
      {"Shooting", 4, Shooting},
      {"PlayerWon", 5, PlayerWon},
      {"CharacterDied", 6, CharacterDied},
      {"Confetti", 7, Confetti},
      {"CashCollection", 8, CashCollection},
      {"WoodGround", 9, WoodGround},
      {"WoodObstacle", 10, WoodObstacle},
      {"TapSound", 11, TapSound},
      {"PlayerLost", 12, PlayerLost},
      {"Spring", 13, Spring},
      {"LaserHit", 14, LaserHit},
      {"CharacterDancing", 15, CharacterDancing},
      {"BearAttack", 16, BearAttack},
      {"BearEating", 17, BearEating},
      {"PrisonFall", 18, PrisonFall},
      {"PrisonDoor", 19, PrisonDoor},
      {"BearDie", 20, BearDie},
  };
  return recipes;
}

namespace {

std::string IndexJson() {
  // Paths are relative to the content folder, like every other content reference.
  std::string json = "{\n  \"sampleRate\": " + std::to_string(kSampleRate) + ",\n  \"effects\": {\n";
  const auto& recipes = EffectRecipes();
  for (size_t i = 0; i < recipes.size(); ++i) {
    const std::string name = recipes[i].name;
    // Names go in unescaped, so they must contain no quotes or backslashes. JSON forbids a
    // trailing comma: with 21 rows, i = 20 gives 21 < 21, false, and ends in a bare newline.
    json += "    \"" + name + "\": {\"type\": " + std::to_string(recipes[i].type) + ", \"file\": \"sounds/" +
            name + ".wav\"}" + (i + 1 < recipes.size() ? ",\n" : "\n");
  }
  json +=
      "  },\n  \"music\": {\"file\": \"sounds/" + std::string(kMusicName) + ".wav\", \"loop\": true}\n}\n";
  return json;
}

}  // namespace

std::vector<SoundFile> RenderSoundSet() {
  std::vector<SoundFile> files;
  for (const EffectRecipe& recipe : EffectRecipes()) {
    files.push_back({std::string(recipe.name) + ".wav", EncodeWav(ToPcm16(recipe.make()))});
  }
  files.push_back({std::string(kMusicName) + ".wav", EncodeWav(ToPcm16(Music()))});
  const std::string index = IndexJson();
  files.push_back({kIndexFileName, std::vector<uint8_t>(index.begin(), index.end())});
  return files;
}

std::vector<SoundFile> WriteSoundSet(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create " + dir.string() + ": " + ec.message());
  std::vector<SoundFile> files = RenderSoundSet();
  for (const SoundFile& file : files) {
    const std::filesystem::path path = dir / file.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    // Checked after close(), which flushes, so this one test catches a failed open, a short write
    // and a full disk.
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  return files;
}

}  // namespace sfxgen
