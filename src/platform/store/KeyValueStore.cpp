/*
 * Answers reads from a map in memory and gathers writes in a pending batch that Save or the
 * flusher thread commits to the file. A write to a persistent store changes both under mu_, and
 * the first one after a commit stamps dirtySince_, which starts the flusher's countdown. Save
 * takes the batch out under mu_, commits it holding just dbMu_ so that reads and writes go on
 * during disk work, and puts it back if the commit fails. Where both locks are needed, dbMu_ comes
 * first.
 */
#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>
#include <vector>

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(std::filesystem::path file, KeyValueStoreOptions options)
    : file_(std::move(file)), options_(std::move(options)) {
  std::vector<std::pair<std::string, Value>> loaded;
  db_ = StoreFile::Open(
      file_, [this](const std::string& line) { Report(line); }, loaded);
  // A null db_ can still come with rows, as from a read-only file, so they are kept either way.
  for (auto& [key, value] : loaded) values_.insert_or_assign(std::move(key), std::move(value));
  persistent_ = db_ != nullptr;
  if (persistent_) flusher_ = std::thread([this] { FlusherLoop(); });
}

KeyValueStore::~KeyValueStore() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  // The loop uses mu_ and wake_, so the thread must end before the members are destroyed.
  if (flusher_.joinable()) flusher_.join();
  Save();
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mu_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mu_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mu_);
  return values_.find(key) != values_.end();
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) { Set(key, Value(value)); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Set(key, Value(std::string(value)));
}

void KeyValueStore::Set(std::string_view key, Value value) {
  std::lock_guard lock(mu_);
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // rewriting the same value costs nothing
  if (persistent_) {
    // A newer write replaces the key's pending entry, even a pending delete, so a batch holds one
    // change per key.
    auto change = pending_.changes.find(key);
    if (change != pending_.changes.end())
      change->second = value;
    else
      pending_.changes.emplace(std::string(key), value);
    MarkDirtyLocked();
  }
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}

void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mu_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  if (persistent_) {
    pending_.changes.insert_or_assign(it->first, std::nullopt);
    MarkDirtyLocked();
  }
  values_.erase(it);
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(mu_);
  if (values_.empty()) return;
  values_.clear();
  if (persistent_) {
    // Earlier changes are moot once the table is emptied. Commit clears before it applies changes,
    // so writes made after this call survive.
    pending_.changes.clear();
    pending_.clearAll = true;
    MarkDirtyLocked();
  }
}

void KeyValueStore::MarkDirtyLocked() {
  // Keeps the time of the oldest unsaved write: with a 2000 ms delay, writes at 0 and 1900 ms both
  // fall due at 2000 ms, so steady writing cannot put off the commit.
  if (dirtySince_) return;
  dirtySince_ = Clock::now();
  wake_.notify_one();
}

bool KeyValueStore::Save() {
  std::lock_guard commitLock(dbMu_);  // also waits for a commit the flusher has in flight
  Batch batch;
  {
    std::lock_guard lock(mu_);
    if (!persistent_) return file_.empty();
    if (!pending_.clearAll && pending_.changes.empty()) return true;
    batch = std::exchange(pending_, Batch{});
    dirtySince_.reset();
  }

  // The changes point into batch, which must stay untouched until Commit returns.
  std::vector<StoreFile::Change> changes;
  changes.reserve(batch.changes.size());
  for (const auto& [key, value] : batch.changes)
    changes.push_back({key, value ? &*value : nullptr});
  auto error = db_->Commit(batch.clearAll, changes);

  bool report = false;
  {
    std::lock_guard lock(mu_);
    if (!error) {
      saveFailureReported_ = false;
      return true;
    }
    RestoreBatch(std::move(batch));
    report = !std::exchange(saveFailureReported_, true);
  }
  // One line per episode: a full or read-only disk would otherwise repeat it every few seconds.
  if (report)
    Report(
        fmt::format("prefs: cannot save settings to {} ({}); keeping them in memory and retrying",
                    file_.string(), *error));
  return false;
}

void KeyValueStore::RestoreBatch(Batch&& failed) {
  // Writes made while the commit ran are newer and win; a DeleteAll since then supersedes it all.
  if (!pending_.clearAll) {
    // insert leaves an existing key alone: a failed a=1, b=2 and a newer a=3 merge to a=3, b=2.
    while (!failed.changes.empty())
      pending_.changes.insert(failed.changes.extract(failed.changes.begin()));
    pending_.clearAll = failed.clearAll;
  }
  if (!dirtySince_) {
    dirtySince_ = Clock::now();  // the flusher retries after the usual delay
    wake_.notify_one();
  }
}

bool KeyValueStore::IsPersistent() const {
  std::lock_guard lock(mu_);
  return persistent_;
}

void KeyValueStore::Report(const std::string& line) const {
  if (options_.report)
    options_.report(line);
  else
    fmt::print(stderr, "{}\n", line);
}

void KeyValueStore::FlusherLoop() {
  std::unique_lock lock(mu_);
  while (!stop_) {
    if (!dirtySince_) {
      wake_.wait(lock);
      continue;
    }
    const auto due = *dirtySince_ + options_.autoSaveDelay;
    if (wake_.wait_until(lock, due, [this] { return stop_; })) break;
    // Another thread may have saved during the wait: a write at 0 s saved at 1 s and a new one at
    // 1.5 s send this 2 s wake-up round again until 3.5 s.
    if (!dirtySince_ || Clock::now() < *dirtySince_ + options_.autoSaveDelay) continue;
    // Save locks mu_ itself, and the mutex is not recursive.
    lock.unlock();
    Save();
    lock.lock();
  }
}
