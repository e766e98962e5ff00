// A disk that will not take writes (a read-only folder, no space left) still gives back the
// progress saved on it; and one data folder belongs to one process at a time.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hw-disk-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    for (auto& e : fs::recursive_directory_iterator(path, ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
};

// A child process forked at construction, before the store starts its commit thread: a fork
// taken later would inherit that thread's store without the thread, and its join would never
// return. The child waits until Run() and then answers "ok" or why not.
class Child {
 public:
  explicit Child(const std::function<std::string()>& body) {
    if (pipe(go_) != 0 || pipe(out_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(go_[1]);
      close(out_[0]);
      char c;
      if (read(go_[0], &c, 1) == 1) {
        const std::string said = body();
        (void)!write(out_[1], said.data(), said.size());
      }
      _exit(0);
    }
    close(go_[0]);
    close(out_[1]);
  }
  ~Child() { Finish(); }

  std::string Run() {
    if (pid_ <= 0) return "no child";
    std::string out;
    if (write(go_[1], "g", 1) != 1) return "cannot start the child";
    char buf[512];
    ssize_t n;
    while ((n = read(out_[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    Finish();
    return out;
  }

 private:
  void Finish() {
    if (pid_ <= 0) return;
    close(go_[1]);  // a child never started sees the pipe close and leaves
    close(out_[0]);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int go_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  pid_t pid_ = -1;
};

std::string InChild(const std::function<std::string()>& body) { return Child(body).Run(); }

KeyValueStoreOptions Collecting(std::vector<std::string>& lines) {
  KeyValueStoreOptions options;
  options.autoSaveDelay = std::chrono::hours(1);
  options.report = [&lines](const std::string& line) { lines.push_back(line); };
  return options;
}

void SaveLevel(const fs::path& file, int level) {
  std::vector<std::string> lines;
  KeyValueStore store(file, Collecting(lines));
  store.SetInt("Level", level);
  store.SetString("Skin", "Ninja");
  ASSERT_TRUE(store.Save());
}

// How each hostile disk is made, inside the child that then opens the store.
struct Disk {
  const char* name;
  std::function<bool(const fs::path& dir)> make;
};

bool ReadOnlyFolder(const fs::path& dir) {
  // Root writes anywhere: drop to an ordinary user first, as a player would be.
  fs::permissions(dir.parent_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir / PlayerPrefs::kFileName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
  return true;
}

bool FullDisk(const fs::path&) {
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
  rlimit none{0, 0};
  return setrlimit(RLIMIT_FSIZE, &none) == 0;
}

TEST(StoreOnAHostileDisk, SavedProgressIsReadAndChangesStayInMemory) {
  const Disk disks[] = {{"read-only folder", ReadOnlyFolder}, {"full disk", FullDisk}};
  for (const Disk& disk : disks) {
    TempDir tmp;
    const fs::path dir = tmp.path / "data";
    fs::create_directories(dir);
    const fs::path file = dir / PlayerPrefs::kFileName;
    SaveLevel(file, 3);
    const std::string said = InChild([&]() -> std::string {
      if (!disk.make(dir)) return "cannot make the disk hostile";
      std::vector<std::string> lines;
      {
        KeyValueStore store(file, Collecting(lines));
        if (store.IsPersistent()) return "claims to be persistent";
        if (store.GetInt("Level", 1) != 3) return fmt::format("Level {}", store.GetInt("Level", 1));
        if (store.GetString("Skin") != "Ninja") return "Skin lost";
        store.SetInt("Level", 4);
        if (store.GetInt("Level") != 4) return "a change is not kept in memory";
        if (store.Save()) return "Save claims success";
      }
      if (lines.size() != 1) return fmt::format("{} report lines", lines.size());
      if (lines[0].find("kept in memory") == std::string::npos || lines[0].find("read 2 saved values") == std::string::npos)
        return "report: " + lines[0];
      return "ok";
    });
    EXPECT_EQ(said, "ok") << disk.name;
    std::vector<std::string> lines;
    KeyValueStore after(file, Collecting(lines));
    EXPECT_EQ(after.GetInt("Level"), 3) << disk.name << ": the file is untouched";
  }
}

TEST(StoreOnAHostileDisk, OneProcessPerDataFolder) {
  TempDir tmp;
  const std::string dir = (tmp.path / "data").string();
  const long me = getpid();
  Child second([&]() -> std::string {
    if (PlayerPrefs::Open(dir)) return "the second process opened the folder";
    if (PlayerPrefs::OtherOwner() != me) return fmt::format("owner {} instead of {}", PlayerPrefs::OtherOwner(), me);
    if (PlayerPrefs::HasKey("SessionCount")) return "the refused store is not empty";
    return "ok";
  });
  Child later([&]() -> std::string {
    if (!PlayerPrefs::Open(dir)) return "refused after the owner closed";
    return PlayerPrefs::GetInt("SessionCount") == 5 ? "ok" : "value lost";
  });
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  EXPECT_EQ(PlayerPrefs::OtherOwner(), 0);
  PlayerPrefs::SetInt("SessionCount", 5);
  EXPECT_EQ(second.Run(), "ok");
  PlayerPrefs::Close();  // the first one ends: the folder is free again
  EXPECT_EQ(later.Run(), "ok");
  PlayerPrefs::UseMemory();
}

}  // namespace
