#pragma once
// Shared by the fuzz targets: a scratch file per process for inputs that must come from disk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path FuzzScratchDir() {
  struct Scratch {
    // Memory-backed when there is one: the store syncs every commit to disk.
    std::filesystem::path dir =
        (::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
        ("hw_fuzz_" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const Scratch scratch;
  return scratch.dir;
}

inline std::string FuzzWriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const auto path = FuzzScratchDir() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  return path.string();
}
