#pragma once
// Reading content and scripts from disk without trusting them: regular files only, a size cap,
// a nesting cap, no bytes hidden behind a NUL, and every JSON library error turned into one
// LoadError line naming the file.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace JsonFile {

// Far above any level, scene or input script we ship (those are a few kilobytes).
constexpr std::size_t kMaxBytes = 8u << 20;
// Nesting of arrays and objects; a level's object tree uses two per generation.
constexpr int kMaxDepth = 128;

// The whole file, at most `maxBytes`. Throws LoadError "<display>: <what>" for anything but a
// readable regular file within the limit (a FIFO or a device is refused without blocking).
std::string ReadBounded(const std::string& path, const std::string& displayName,
                        std::size_t maxBytes = kMaxBytes);

// Parses `text`; throws LoadError "<display>:<line>:<column>: bad JSON: <why>" (or without the
// position when the library gives none).
nlohmann::json Parse(const std::string& text, const std::string& displayName);

nlohmann::json Read(const std::string& path, const std::string& displayName);

// Cuts a value for a message: the first `max` characters and "...".
std::string Clip(const std::string& text, std::size_t max = 60);

}  // namespace JsonFile
