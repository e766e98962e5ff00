#pragma once
// The built game next to a test binary: build/<preset>/tests/<suite> runs build/<preset>/src/hangwick.
#include <filesystem>
#include <system_error>

inline std::filesystem::path GameBinary() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "src" / "hangwick";
}
