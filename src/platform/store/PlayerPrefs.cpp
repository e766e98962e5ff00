#include "platform/store/PlayerPrefs.h"

#include <fmt/format.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <shared_mutex>
#include <system_error>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace {

// An advisory lock on <data dir>/prefs.lock, held while the store is open. Two games on one
// folder would each write back the counters they read at start, the last one winning.
class FolderLock {
 public:
  // 0 when locked (or the folder is read-only, where nothing is written anyway); else the
  // holder's process id (-1 when it cannot be read).
  long Acquire(const std::filesystem::path& dir) {
    Release();
    const std::string path = (dir / PlayerPrefs::kLockName).string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return 0;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      const std::string pid = std::to_string(::getpid()) + "\n";
      if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
      return 0;
    }
    char buf[32] = {};
    const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
    Release();
    const long holder = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
    return holder > 0 ? holder : -1;
  }
  ~FolderLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct State {
  std::shared_mutex mu;  // shared for operations, exclusive to replace the store
  FolderLock lock;       // before the store: released only after its last commit
  std::unique_ptr<KeyValueStore> store;
  long otherOwner = 0;
};

State& Global() {
  static State state;  // destroyed at exit, which commits the store
  return state;
}

// Takes the exclusive lock only to create a missing store. A shared lock cannot be upgraded, so it
// is released first; another thread may create the store in that gap, hence the second check. f
// must not call back into PlayerPrefs, because the lock is not recursive.
template <class F>
auto WithStore(F&& f) {
  State& s = Global();
  {
    std::shared_lock lock(s.mu);
    if (s.store) return f(*s.store);
  }
  std::unique_lock lock(s.mu);
  if (!s.store) s.store = std::make_unique<KeyValueStore>();
  return f(*s.store);
}

std::string FromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dataDir) {
  State& s = Global();
  std::unique_lock lock(s.mu);
  s.store.reset();  // commit the old store before anything reads the file again
  s.lock.Release();
  s.otherOwner = 0;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    fmt::print(stderr,
               "prefs: cannot create data folder {} ({}); settings are kept in memory only\n",
               dataDir, ec.message());
    s.store = std::make_unique<KeyValueStore>();
    return false;
  }
  if ((s.otherOwner = s.lock.Acquire(dataDir)) != 0) {
    s.store = std::make_unique<KeyValueStore>();
    return false;
  }
  s.store = std::make_unique<KeyValueStore>(std::filesystem::path(dataDir) / kFileName);
  return s.store->IsPersistent();
}

void PlayerPrefs::UseMemory() {
  State& s = Global();
  std::unique_lock lock(s.mu);
  s.store.reset();
  s.lock.Release();
  s.store = std::make_unique<KeyValueStore>();
}

void PlayerPrefs::Close() {
  State& s = Global();
  std::unique_lock lock(s.mu);
  s.store.reset();
  s.lock.Release();
}

long PlayerPrefs::OtherOwner() {
  State& s = Global();
  std::shared_lock lock(s.mu);
  return s.otherOwner;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return WithStore([&](KeyValueStore& store) { return store.GetInt(key, defaultValue); });
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  WithStore([&](KeyValueStore& store) { store.SetInt(key, value); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return WithStore([&](KeyValueStore& store) { return store.GetString(key, defaultValue); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  WithStore([&](KeyValueStore& store) { store.SetString(key, value); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return WithStore([&](KeyValueStore& store) { return store.HasKey(key); });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  WithStore([&](KeyValueStore& store) { store.DeleteKey(key); });
}

void PlayerPrefs::DeleteAll() {
  WithStore([](KeyValueStore& store) { store.DeleteAll(); });
}

bool PlayerPrefs::Save() {
  return WithStore([](KeyValueStore& store) { return store.Save(); });
}

std::string PlayerPrefs::DefaultDataDir() {
  std::filesystem::path base = FromEnv("XDG_DATA_HOME");
  if (base.empty() || base.is_relative()) {  // relative values are invalid for XDG and ignored
    std::filesystem::path home = FromEnv("HOME");
    if (home.empty()) {
      std::vector<char> buffer(16384);
      passwd entry{};
      passwd* found = nullptr;
      // A user without an entry gives 0 and a null result, so both are tested. pw_dir points into
      // buffer, which ends with this block, so home takes a copy.
      if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
          found->pw_dir)
        home = found->pw_dir;
    }
    // A home of /home/me gives /home/me/.local/share/hangwick; with no home at all the folder
    // lands in the working directory.
    base = home.empty() ? std::filesystem::path(".") : home / ".local" / "share";
  }
  return (base / "hangwick").string();
}
