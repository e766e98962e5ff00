#pragma once
// The SQLite file behind KeyValueStore: opening and checking it, moving an unusable file aside,
// loading every row and committing a batch of changes in one transaction.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

using StoreValue = std::variant<std::int32_t, std::string>;

class StoreFile {
 public:
  using Reporter = std::function<void(const std::string&)>;
  struct Change {
    std::string_view key;
    const StoreValue* value;  // null: delete the key
  };

  // Opens (or creates) `file` and appends its rows to `loaded`. A file that is not ours is moved
  // aside and replaced by an empty one. Returns null when the file cannot be written; `loaded`
  // then holds whatever could still be read. Every problem is reported as one line.
  static std::unique_ptr<StoreFile> Open(const std::filesystem::path& file, const Reporter& report,
                                         std::vector<std::pair<std::string, StoreValue>>& loaded);
  ~StoreFile();

  // Applies the batch atomically; returns the error text when nothing was committed.
  std::optional<std::string> Commit(bool clearAll, const std::vector<Change>& changes);

 private:
  enum class Verdict { Ok, NotOurs, ReadOnly, Unavailable };
  struct Outcome {
    Verdict verdict;
    std::string reason;
  };

  explicit StoreFile(std::filesystem::path file) : file_(std::move(file)) {}
  Outcome Init(std::vector<std::pair<std::string, StoreValue>>& loaded);
  // Appends every row of an open file of ours; an SQLite result code.
  int ReadRows(std::vector<std::pair<std::string, StoreValue>>& loaded);
  // Reads the rows of a file that cannot be opened for writing; false when it cannot be read.
  static bool ReadOnly(const std::filesystem::path& file,
                       std::vector<std::pair<std::string, StoreValue>>& loaded);
  Outcome Failure(int rc) const;
  bool Exec(const char* sql);
  int Prepare(const char* sql, sqlite3_stmt** stmt);
  void Close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
};
