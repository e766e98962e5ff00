// sfxgen: writes the game's synthesised sound effects, music and their index into a folder.
//   sfxgen content/sounds
#include <cstdio>
#include <exception>

#include "sfxgen/SoundSet.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sfxgen OUTPUT_DIR\n");
    return 2;
  }
  try {
    size_t bytes = 0;
    const auto files = sfxgen::WriteSoundSet(argv[1]);
    for (const auto& file : files) bytes += file.bytes.size();
    std::printf("sfxgen: wrote %zu files (%.2f MB) to %s\n", files.size(), bytes / 1e6, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sfxgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
