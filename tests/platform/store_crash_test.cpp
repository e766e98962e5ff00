// The store under a process that dies: each test forks a child that uses a real store on a real
// file, and the parent kills it with SIGKILL and reopens the file.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hw-crash-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// Runs `body` in a child process; the child talks back through the pipe it is given.
struct Child {
  pid_t pid = -1;
  int readFd = -1;
  explicit Child(const std::function<void(int writeFd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      body(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    readFd = fds[0];
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (readFd >= 0) close(readFd);
  }
  void Kill() {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status));
  }
  // Everything the child wrote until it closed the pipe (or died).
  std::string ReadAll() {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(readFd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }
};

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n <= 0) _exit(90);
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

KeyValueStoreOptions NoAutoSave() {
  KeyValueStoreOptions options;
  options.autoSaveDelay = std::chrono::hours(1);
  return options;
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

TEST(KeyValueStoreCrash, SaveSurvivesKillRightAfterItReturns) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  Child child([&](int fd) {
    KeyValueStore store(file, NoAutoSave());
    store.SetInt("doomed", 1);
    if (!store.Save()) _exit(2);
    store.SetInt("Coins", 1234);
    store.SetString("PlayerName", "O'Hara");
    store.DeleteKey("doomed");
    const char saved = store.Save() ? 'y' : 'n';
    WriteAll(fd, &saved, 1);
    pause();  // the parent kills us here; no destructor runs
  });
  ASSERT_GT(child.pid, 0);
  char saved = 0;
  ASSERT_EQ(read(child.readFd, &saved, 1), 1);
  ASSERT_EQ(saved, 'y');
  child.Kill();

  std::vector<std::string> reports;
  KeyValueStoreOptions options;
  options.report = [&](const std::string& line) { reports.push_back(line); };
  KeyValueStore store(file, options);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(store.GetInt("Coins"), 1234);
  EXPECT_EQ(store.GetString("PlayerName"), "O'Hara");
  EXPECT_FALSE(store.HasKey("doomed"));
}

TEST(KeyValueStoreCrash, KillMidWriteKeepsEverySavedValueAndAReadableFile) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  auto text = [](int i) { return fmt::format("v'{}\"; --{}", i, std::string(i % 97, '#')); };

  int next = 0;  // keys 0..next-1 are in the file after the previous round
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    const int start = next;
    Child child([&](int fd) {
      KeyValueStore store(file);  // the background flusher runs as in play
      for (int i = start;; ++i) {
        store.SetInt(fmt::format("n{}", i), i);
        store.SetString(fmt::format("s{}", i), text(i));
        if (i % 20 == 19) {
          if (!store.Save()) _exit(3);
          WriteAll(fd, &i, sizeof i);
        }
      }
    });
    ASSERT_GT(child.pid, 0);
    const int acksBeforeKill = std::uniform_int_distribution<int>(1, 25)(rng);
    int lastSaved = start - 1;
    for (int k = 0; k < acksBeforeKill; ++k) {
      int i = 0;
      ASSERT_EQ(read(child.readFd, &i, sizeof i), static_cast<ssize_t>(sizeof i));
      lastSaved = i;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    child.Kill();
    const std::string late = child.ReadAll();  // saves acknowledged just before the kill
    for (std::size_t off = 0; off + sizeof(int) <= late.size(); off += sizeof(int))
      std::memcpy(&lastSaved, late.data() + off, sizeof(int));

    EXPECT_EQ(IntegrityCheck(file), "ok");
    std::vector<std::string> reports;
    KeyValueStoreOptions options;
    options.report = [&](const std::string& line) { reports.push_back(line); };
    KeyValueStore store(file, options);
    EXPECT_TRUE(reports.empty());
    // Commits are atomic and writes sequential, so the file holds a prefix of the keys.
    int present = 0;
    while (store.HasKey(fmt::format("n{}", present))) ++present;
    ASSERT_GT(present, lastSaved);
    for (int i = 0; i < present; ++i) {
      ASSERT_EQ(store.GetInt(fmt::format("n{}", i), -1), i);
      // The last pair may have been committed between its two writes.
      if (i < present - 1 || store.HasKey(fmt::format("s{}", i))) {
        ASSERT_EQ(store.GetString(fmt::format("s{}", i)), text(i)) << i;
      }
    }
    for (int j = present + 1; j < present + 2000; ++j)
      ASSERT_FALSE(store.HasKey(fmt::format("n{}", j))) << "hole before n" << j;
    EXPECT_FALSE(fs::exists(dir.path / "prefs.db.corrupt-1"));
    // A pair cut between its writes is written again from its start next round.
    next = store.HasKey(fmt::format("s{}", present - 1)) ? present : present - 1;
  }
}

TEST(KeyValueStoreCrash, AFullDiskIsReportedOnceAndPlayGoesOnFromMemory) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  Child child([&](int fd) {
    auto fail = [&](const std::string& why) {
      WriteAll(fd, why.data(), why.size());
      _exit(1);
    };
    signal(SIGXFSZ, SIG_IGN);  // over the limit a write fails instead of killing us
    std::vector<std::string> reports;
    KeyValueStoreOptions options = NoAutoSave();
    options.report = [&](const std::string& line) { reports.push_back(line); };
    {
      KeyValueStore store(file, options);
      store.SetInt("before", 1);
      if (!store.Save()) fail("first save failed");

      rlimit old{};
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit tight = old;
      tight.rlim_cur = 64 * 1024;  // no file of ours may grow past 64 KiB: the disk is "full"
      setrlimit(RLIMIT_FSIZE, &tight);
      const std::string big(8192, 'z');
      for (int i = 0; i < 64; ++i) store.SetString(fmt::format("big{}", i), big);
      if (store.Save()) fail("save past the limit claimed success");
      if (store.Save()) fail("second save past the limit claimed success");
      if (reports.size() != 1) fail(fmt::format("{} report lines, expected 1", reports.size()));
      if (store.GetString("big63") != big || store.GetInt("before") != 1)
        fail("values lost from memory");

      setrlimit(RLIMIT_FSIZE, &old);  // space is back
      if (!store.Save()) fail("save did not recover once space returned");
    }
    KeyValueStore reopened(file, options);
    if (reopened.GetString("big0") != std::string(8192, 'z') || reopened.GetInt("before") != 1)
      fail("values missing after recovery");
    if (reports.size() != 1) fail(fmt::format("{} report lines after reopening", reports.size()));
    WriteAll(fd, "ok", 2);
  });
  ASSERT_GT(child.pid, 0);
  EXPECT_EQ(child.ReadAll(), "ok");
}

}  // namespace
