/*
 * Tests KeyValueStore, directly and through the static PlayerPrefs calls, mostly on SQLite files
 * in temporary folders. The usual pattern is to write through one store, let it go out of scope so
 * that it commits and closes, then open the same path again and compare. Opened collects the lines
 * a store reports, so a test can demand silence or exactly one complaint. Data can reach the file
 * by Save, by the background flusher or by the destructor, and separate tests cover each way.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// Declare it before any store that uses the folder: locals are destroyed in reverse order, so the
// store closes its file before the folder is deleted.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hw-store-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// A missing file reads as empty, which the moved-aside test relies on for cases that have no log
// file.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A store on `file` whose problem lines land in `reports`.
struct Opened {
  // Declared before the store so that it outlives it, since closing the store may still report a
  // line.
  std::vector<std::string> reports;
  // Optional so that the report hook can be set before the store is constructed; opening a bad
  // file already reports. The hook captures this object, which must therefore stay where it was
  // built.
  std::optional<KeyValueStore> store;
  explicit Opened(const fs::path& file) {
    KeyValueStoreOptions options;
    options.report = [this](const std::string& line) { reports.push_back(line); };
    store.emplace(file, options);
  }
};

void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A failed statement does not leave the function, so the connection is still closed below.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(KeyValueStore, AKeyHoldsOneKindAndOtherKindsReadTheDefault) {
  KeyValueStore store;
  store.SetInt("count", 7);
  store.SetString("name", "Kit");
  EXPECT_EQ(store.GetInt("count"), 7);
  EXPECT_EQ(store.GetString("count", "none"), "none");
  EXPECT_EQ(store.GetString("name"), "Kit");
  // A stored text is not converted: asking for it as a number gives the caller's default, just as
  // a missing key does.
  EXPECT_EQ(store.GetInt("name", -4), -4);
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetString("absent"), "");

  store.SetString("count", "seven");  // a write of the other kind replaces the key
  EXPECT_EQ(store.GetInt("count", -1), -1);
  EXPECT_EQ(store.GetString("count"), "seven");

  store.DeleteKey("name");
  EXPECT_FALSE(store.HasKey("name"));
  EXPECT_TRUE(store.HasKey("count"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("count"));
  // A store built without a path has nothing to write, and its Save still succeeds. Compare the
  // store whose file could not be created, where Save returns false.
  EXPECT_TRUE(store.Save());
}

TEST(KeyValueStore, ValuesSurviveARestart) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  {
    Opened first(file);
    first.store->SetInt("wiped", 1);
    first.store->SetString("wipedText", "x");
    // Puts the two keys in the file first, so the DeleteAll that follows has to remove stored rows
    // and not merely drop pending writes.
    ASSERT_TRUE(first.store->Save());
    first.store->DeleteAll();
    first.store->SetInt("Level", 12);
    first.store->SetInt("min", INT32_MIN);
    first.store->SetInt("max", INT32_MAX);
    first.store->SetString("PlayerName", "Ada");
    first.store->SetInt("kind", 3);
    // Only the text may come back after the restart; a number left over from the line above would
    // show in the GetInt check below.
    first.store->SetString("kind", "text now");
    first.store->SetInt("deleted", 5);
    ASSERT_TRUE(first.store->Save());
    // The key was saved just above, so this removal too must reach the file, and only the
    // destructor is left to commit it.
    first.store->DeleteKey("deleted");
    first.store->SetInt("unsaved", 9);  // committed by the destructor
    EXPECT_TRUE(first.reports.empty());
  }
  Opened second(file);
  EXPECT_TRUE(second.reports.empty());
  EXPECT_TRUE(second.store->IsPersistent());
  KeyValueStore& s = *second.store;
  EXPECT_EQ(s.GetInt("Level"), 12);
  EXPECT_EQ(s.GetInt("min"), INT32_MIN);
  EXPECT_EQ(s.GetInt("max"), INT32_MAX);
  EXPECT_EQ(s.GetString("PlayerName"), "Ada");
  EXPECT_EQ(s.GetString("kind"), "text now");
  EXPECT_EQ(s.GetInt("kind", -1), -1);
  EXPECT_EQ(s.GetInt("unsaved"), 9);
  for (const char* gone : {"deleted", "wiped", "wipedText"}) EXPECT_FALSE(s.HasKey(gone)) << gone;
}

TEST(KeyValueStore, KeysAndValuesWithQuotesAndSqlRoundTrip) {
  // Each text serves as a key and as a value, including the empty one. The NUL entry passes its
  // length, 10, because a plain literal would stop after "nul".
  const std::vector<std::string> texts = {
      "it's",
      "say \"hi\"",
      "'); DROP TABLE prefs; --",
      "\"; DELETE FROM prefs WHERE 1=1; --",
      "?1 ?2 :name @x $y",
      "",
      std::string("nul\0inside", 10),
      "ünïcødé ✂ 🪢",
      "line\nbreak\ttab\\backslash",
  };
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  {
    Opened first(file);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Values are taken from the list in reverse, so key 0 gets text 8 and only the middle entry,
      // 4, is paired with itself.
      first.store->SetString(texts[i], texts[texts.size() - 1 - i]);
      // The prefix keeps these apart from the text keys, since a key holds one kind and would be
      // replaced. The numbers run from -3 to 5.
      first.store->SetInt("int:" + texts[i], static_cast<int>(i) - 3);
    }
    ASSERT_TRUE(first.store->Save());
  }
  Opened second(file);
  EXPECT_TRUE(second.reports.empty());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The default differs from every stored text, so a lost entry cannot pass for the stored empty
    // string.
    EXPECT_EQ(second.store->GetString(texts[i], "<missing>"), texts[texts.size() - 1 - i]) << i;
    EXPECT_EQ(second.store->GetInt("int:" + texts[i], 99), static_cast<int>(i) - 3) << i;
  }
}

TEST(KeyValueStore, AnUnusableFileIsMovedAsideReportedAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool movedAside;
  };
  // The first four files must be kept under another name. The empty one is different: SQLite takes
  // a zero-length file for a new database, so it is used in place without a report.
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const fs::path& f) {
         std::string junk;
         // A fixed formula gives the same bytes on every run.
         for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 251);
         WriteBytes(f, junk);
       },
       true},
      {"garbage with a stale log beside it",
       [](const fs::path& f) {
         WriteBytes(f, std::string(3000, '\x5a'));
         // += appends to the file name itself, giving prefs.db-wal, where / would start a new path
         // component.
         WriteBytes(fs::path(f) += "-wal", std::string(5000, '\x11'));
       },
       true},
      {"another program's database",
       [](const fs::path& f) {
         // This is a valid database that simply lacks the store's own table, so it has to be
         // recognised by its contents and not by a read error.
         Sql(f, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('bob');");
       },
       true},
      {"another program's database with its log not yet merged",
       [](const fs::path& f) {
         // Copying while the writer is still open leaves the rows only in the log, as a crash does.
         const fs::path source = fs::path(f).replace_filename("source.db");
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
         sqlite3_exec(db,
                      "PRAGMA journal_mode=WAL; CREATE TABLE users(name TEXT);"
                      "INSERT INTO users VALUES('bob');",
                      nullptr, nullptr, nullptr);
         // Both copies must be made before the close below: closing the last connection merges the
         // log into the database and removes it.
         fs::copy_file(source, f);
         fs::copy_file(fs::path(source) += "-wal", fs::path(f) += "-wal");
         sqlite3_close(db);
       },
       true},
      {"an empty file", [](const fs::path& f) { WriteBytes(f, ""); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path / "prefs.db";
    c.make(file);
    // Read before the store opens, because opening moves or replaces these files.
    const std::string original = ReadBytes(file);
    const std::string originalLog = ReadBytes(fs::path(file) += "-wal");
    const fs::path aside = dir.path / "prefs.db.corrupt-1";
    {
      Opened opened(file);
      ASSERT_TRUE(opened.store->IsPersistent());
      EXPECT_FALSE(opened.store->HasKey("name"));
      if (c.movedAside) {
        ASSERT_EQ(opened.reports.size(), 1u);
        // The report names the new path, so the old data can be found.
        EXPECT_NE(opened.reports[0].find(aside.string()), std::string::npos) << opened.reports[0];
        EXPECT_TRUE(ReadBytes(aside) == original) << "the bad file must be kept as it was";
        // The log has to move along with its database; under its old name it would lie beside the
        // replacement. Where there was no log, both sides are empty.
        EXPECT_TRUE(ReadBytes(fs::path(aside) += "-wal") == originalLog);
      } else {
        EXPECT_TRUE(opened.reports.empty());
        EXPECT_FALSE(fs::exists(aside));
      }
      opened.store->SetInt("fresh", 1);
      ASSERT_TRUE(opened.store->Save());
    }
    // The replacement must be an ordinary file by now: it opens without a report and holds the new
    // value.
    Opened reopened(file);
    EXPECT_TRUE(reopened.reports.empty());
    EXPECT_EQ(reopened.store->GetInt("fresh"), 1);
  }
}

TEST(KeyValueStore, ASecondBadFileGoesToTheNextFreeName) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  for (int round = 1; round <= 2; ++round) {
    // Round 1 writes B and round 2 writes C. The second write overwrites the working file that
    // round 1 left behind, whose store closed at the end of that round.
    WriteBytes(file, std::string(2048, static_cast<char>('A' + round)));
    Opened opened(file);
    ASSERT_EQ(opened.reports.size(), 1u);
  }
  // The first file set aside keeps its contents; the second one takes the next number instead of
  // overwriting it.
  EXPECT_EQ(ReadBytes(dir.path / "prefs.db.corrupt-1"), std::string(2048, 'B'));
  EXPECT_EQ(ReadBytes(dir.path / "prefs.db.corrupt-2"), std::string(2048, 'C'));
}

TEST(KeyValueStore, AFileThatCannotBeCreatedLeavesPlayInMemory) {
  TempDir dir;
  // A regular file where a folder is needed makes creation fail whatever the user's permissions
  // are.
  WriteBytes(dir.path / "not-a-folder", "x");
  Opened opened(dir.path / "not-a-folder" / "prefs.db");
  ASSERT_EQ(opened.reports.size(), 1u);
  EXPECT_FALSE(opened.store->IsPersistent());
  opened.store->SetInt("Coins", 40);
  EXPECT_EQ(opened.store->GetInt("Coins"), 40);
  EXPECT_FALSE(opened.store->Save());
  // Save tells its caller about the failure, but the problem was reported at opening and is not
  // repeated.
  EXPECT_EQ(opened.reports.size(), 1u);
  EXPECT_EQ(ReadBytes(dir.path / "not-a-folder"), "x");
}

TEST(KeyValueStore, UnsavedWritesAreCommittedWithinAFewSeconds) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  // Stays open through the whole wait and is never saved explicitly, so only the background
  // flusher can bring the values to the file.
  Opened writer(file);
  writer.store->SetInt("Level", 4);
  writer.store->SetString("PlayerName", "auto");
  // Wait for the effect, bounded; a second store sees only what reached the file.
  bool committed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!committed && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Opened reader(file);
    // Both keys must show up in the same reading; one alone keeps the loop going.
    committed =
        reader.store->GetInt("Level") == 4 && reader.store->GetString("PlayerName") == "auto";
  }
  EXPECT_TRUE(committed);
}

TEST(KeyValueStore, ConcurrentWritersAndTheFlusherLoseNothing) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.db";
  // Each thread writes only keys that carry its own number, so the final contents do not depend on
  // how the threads interleave.
  constexpr int kThreads = 4, kKeys = 300;
  {
    KeyValueStoreOptions options;
    options.autoSaveDelay = std::chrono::milliseconds(1);  // the flusher commits all along
    KeyValueStore store(file, options);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
      writers.emplace_back([&store, t] {
        for (int i = 0; i < kKeys; ++i) {
          const std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
          store.SetInt(key, i);
          store.SetString(key + "s", key);
          // Deletes every third text right after writing it, so a flush may fall between the two
          // steps. Of 300 texts per thread, 200 remain.
          if (i % 3 == 0) store.DeleteKey(key + "s");
          // Explicit saves at 0, 50 and so on up to 250 compete with the flusher and with the
          // other threads.
          if (i % 50 == 0) store.Save();
        }
      });
    // The threads use the store by reference, so they must finish before it is destroyed at the
    // end of this block.
    for (auto& w : writers) w.join();
  }
  Opened reopened(file);
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
      ASSERT_EQ(reopened.store->GetInt(key, -1), i) << key;
      // For example, t0k3s was deleted and must stay away, while t0k4s must be there.
      ASSERT_EQ(reopened.store->HasKey(key + "s"), i % 3 != 0) << key;
    }
}

TEST(PlayerPrefs, OpensCreatesTheFolderAndKeepsValuesAcrossClose) {
  TempDir dir;
  // Neither folder level exists yet, so Open has to create both.
  const fs::path data = dir.path / "nested" / "data";
  ASSERT_TRUE(PlayerPrefs::Open(data.string()));
  EXPECT_TRUE(fs::exists(data / PlayerPrefs::kFileName));
  PlayerPrefs::SetInt("Level", 8);
  PlayerPrefs::SetString("PlayerName", "Rin");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::Save());  // nothing dirty
  PlayerPrefs::Close();

  EXPECT_FALSE(PlayerPrefs::HasKey("Level"));  // closed: a fresh in-memory store
  // Written while closed, so it must not reach the file: reopening below still gives 8.
  PlayerPrefs::SetInt("Level", 99);

  ASSERT_TRUE(PlayerPrefs::Open(data.string()));
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 8);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Rin");
  PlayerPrefs::DeleteAll();
  // No Save came after DeleteAll, so Close itself must commit the removal.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(data.string()));
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));
  // PlayerPrefs is static and outlives this test, so it is switched to memory before the temporary
  // folder is deleted.
  PlayerPrefs::UseMemory();
}

TEST(PlayerPrefs, DefaultDataDirFollowsXdgThenHome) {
  // Remembers one variable and restores it on leaving the test, unsetting it if it was not set
  // before.
  struct Env {
    const char* name;
    std::optional<std::string> saved;
    explicit Env(const char* n) : name(n) {
      if (const char* v = getenv(n)) saved = v;
    }
    ~Env() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }
  } xdg("XDG_DATA_HOME"), home("HOME");

  struct Case {
    const char* xdg;  // null: unset
    const char* expected;
  };
  // Both Env objects already hold the old values at this point, so HOME can be overwritten.
  setenv("HOME", "/home/tester", 1);
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  for (const Case& c : {Case{"/data/xdg", "/data/xdg/hangwick"},
                        Case{nullptr, "/home/tester/.local/share/hangwick"},
                        Case{"", "/home/tester/.local/share/hangwick"},
                        Case{"relative/dir", "/home/tester/.local/share/hangwick"}}) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
