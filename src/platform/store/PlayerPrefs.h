#pragma once
// Process-wide persistent settings: a static facade over one KeyValueStore.
// Until Open() or UseMemory() is called, an in-memory store is used.
#include <cstdint>
#include <string>
#include <string_view>

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.db";

  static constexpr const char* kLockName = "prefs.lock";

  // Opens (creating the folder) `dataDir`/prefs.db, committing and closing any previous store.
  // Returns false when the folder or file cannot be written; play then goes on from memory.
  // One process at a time keeps a data folder: while another holds it, Open returns false with
  // an empty in-memory store and OtherOwner() names that process.
  static bool Open(const std::string& dataDir);
  // The process id written by the process that holds the folder Open was refused (0: none).
  static long OtherOwner();
  // Replaces the store with an empty in-memory one (tests, throwaway headless runs).
  static void UseMemory();
  // Commits and closes the store; a later call starts a fresh in-memory store.
  static void Close();

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Commits pending writes; returns at once when nothing changed since the last commit.
  static bool Save();

  // $XDG_DATA_HOME/hangwick, else ~/.local/share/hangwick.
  static std::string DefaultDataDir();
};
