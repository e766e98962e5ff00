#pragma once
// For tests that run the real game: the hangwick binary of this build, and the JSON lines logs
// (events.jsonl, ads.jsonl) it leaves in its data folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

// <build>/src/hangwick beside <build>/tests/<this test binary>; empty when unknown.
inline std::filesystem::path GameBinary() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path().parent_path() / "src" / "hangwick";
}

inline std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}
