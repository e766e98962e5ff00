#pragma once
// Persistent key/value store: text keys mapped to 32-bit integers or text.
// Reads come from memory; writes are batched and committed to one SQLite file (WAL) by Save()
// or by a background flusher shortly after the first unsaved write.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>

#include "platform/store/StoreFile.h"

struct KeyValueStoreOptions {
  // Longest time an unsaved write waits before the flusher commits it.
  std::chrono::milliseconds autoSaveDelay{2000};
  // Receives each problem line (unusable file moved aside, disk not writable). Default: stderr.
  std::function<void(const std::string&)> report;
};

class KeyValueStore {
 public:
  // In memory only: nothing is read or written on disk.
  KeyValueStore();
  // Backed by `file`; the parent directory must exist.
  explicit KeyValueStore(std::filesystem::path file, KeyValueStoreOptions options = {});
  ~KeyValueStore();  // stops the flusher and commits what is pending

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key holds one kind; reading it as the other kind gives the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every pending write in one transaction; durable when it returns true.
  // False when the file could not be written (the values stay in memory and are retried).
  bool Save();

  // True while writes reach a file (false for in-memory stores and unusable files).
  bool IsPersistent() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = StoreValue;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  template <class T>
  using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;
  using Clock = std::chrono::steady_clock;
  struct Batch {
    bool clearAll = false;
    Map<std::optional<Value>> changes;  // nullopt: delete
  };

  void Set(std::string_view key, Value value);
  void MarkDirtyLocked();
  void RestoreBatch(Batch&& failed);
  void Report(const std::string& line) const;
  void FlusherLoop();

  std::filesystem::path file_;
  KeyValueStoreOptions options_;

  mutable std::mutex mu_;  // guards everything below except db_
  Map<Value> values_;
  Batch pending_;
  bool persistent_ = false;
  std::optional<Clock::time_point> dirtySince_;
  bool saveFailureReported_ = false;
  bool stop_ = false;
  std::condition_variable wake_;

  std::mutex dbMu_;  // one commit at a time; held while a snapshot is being written
  std::unique_ptr<StoreFile> db_;
  std::thread flusher_;
};
