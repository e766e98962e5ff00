/*
 * Checks that a link is vetted by CheckUrl and then passed to an external program as a single
 * argument. FakeOpener supplies a script that records its arguments in files, which the tests wait
 * for and compare byte by byte. The script runs in its own process, so waits poll with a deadline.
 * Debug lines are collected in log_, where refused links and failed starts must show up.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "platform/services/Platform.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "hw-url-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A stand-in for xdg-open: each run writes its argument count and arguments, one per line,
// to calls/<pid>, renamed into place when complete.
struct FakeOpener {
  // Declared first because the two paths below are built from it in their initialisers.
  TempDir dir;
  fs::path script = dir.path / "opener";
  fs::path calls = dir.path / "calls";
  FakeOpener() {
    fs::create_directories(calls);
    // The script finds its calls folder through $0, so no path has to be written into it. The
    // temporary stream closes at the end of the statement, which matters because a file still open
    // for writing cannot be executed.
    std::ofstream(script) << "#!/bin/sh\n"
                             "out=\"$(dirname \"$0\")/calls/$$\"\n"
                             "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                             "mv \"$out.tmp\" \"$out\"\n";
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    fs::permissions(script, fs::perms::owner_all);
  }
  std::set<fs::path> Finished() const {
    std::set<fs::path> out;
    // Files ending in .tmp are still being written and are skipped; finished ones are named by
    // process id alone.
    for (auto& e : fs::directory_iterator(calls))
      if (e.path().extension() != ".tmp") out.insert(e.path());
    return out;
  }
  // Waits (bounded) until `count` runs have finished.
  std::set<fs::path> WaitFor(size_t count) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto done = Finished();
    while (done.size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      done = Finished();
    }
    // After a timeout this may hold fewer than `count` entries, so callers check the size
    // themselves.
    return done;
  }
};

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to detach it before log_ is destroyed.
    Debug::SetSink([this](LogType, const std::string& line) { log_.push_back(line); }, true);
  }
  void TearDown() override {
    Debug::ResetSink();
    Platform::ResetServices();
  }
  std::vector<std::string> log_;
};

TEST_F(UrlOpenerTest, TheLinkReachesTheOpenerAsOneUntouchedArgumentAndNoShellRunsIt) {
  FakeOpener fake;
  // Several links below carry shell commands that would delete or overwrite this file if a shell
  // ever interpreted them.
  fs::path canary = fake.dir.path / "canary";
  std::ofstream(canary) << "still here";
  const std::string c = canary.string();
  const std::vector<std::string> links = {
      "mailto:support@example.com?subject=Hangwick%20Feedback&body=",
      "https://example.com/it's \"quoted\" and spaced",
      "mailto:a@example.com?subject=x;rm -rf " + c + "&body=$(rm -rf " + c + ")`rm -rf " + c + "`",
      "https://example.com/a'; rm -rf " + c + "; echo '|& > " + c + " \\ *",
      "https://example.com/caf\xc3\xa9?q=%22x%22",
  };
  Platform::SetUrlOpener(std::make_unique<DesktopUrlOpener>(fake.script.string()));

  std::set<fs::path> seen;
  for (const auto& link : links) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(Platform::OpenURL(link));
    // Links are opened one at a time, so exactly one record is new each round, and the path absent
    // from `seen` belongs to this link.
    auto done = fake.WaitFor(seen.size() + 1);
    ASSERT_EQ(done.size(), seen.size() + 1) << "the opener did not run";
    fs::path call;
    for (auto& p : done)
      if (!seen.count(p)) call = p;
    seen = done;
    // The leading 1 is the argument count; a link split at its spaces would give a larger number.
    EXPECT_EQ(ReadBytes(call), "1\n" + link + "\n");
  }
  EXPECT_EQ(ReadBytes(canary), "still here");
  EXPECT_TRUE(log_.empty());

  // Finished openers are collected without the game waiting on them.
  auto& opener = static_cast<DesktopUrlOpener&>(Platform::UrlOpener());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // A record is renamed into place shortly before its script exits, so a process may still be
  // running here. ReapFinished is polled until none is left.
  while (opener.ReapFinished() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(opener.ReapFinished(), 0u);
}

TEST_F(UrlOpenerTest, OnlyWebAndMailLinksPass) {
  struct Case {
    std::string url;
    UrlCheck expected;
  };
  const std::vector<Case> cases = {
      {"https://example.com/privacy", UrlCheck::Ok},
      {"HTTP://EXAMPLE.COM", UrlCheck::Ok},
      {"mailto:support@example.com?subject=a%20b&body=", UrlCheck::Ok},
      {"javascript:alert(1)", UrlCheck::SchemeNotAllowed},
      {"file:///etc/passwd", UrlCheck::SchemeNotAllowed},
      {"data:text/html,<b>x</b>", UrlCheck::SchemeNotAllowed},
      {"ftp://example.com", UrlCheck::SchemeNotAllowed},
      {"", UrlCheck::Empty},
      {"--help", UrlCheck::NoScheme},
      {"-x:https://example.com", UrlCheck::NoScheme},
      {"example.com/page", UrlCheck::NoScheme},
      {"ht tp://example.com", UrlCheck::NoScheme},
      {"https:example.com", UrlCheck::NoTarget},
      {"https://", UrlCheck::NoTarget},
      {"https:///etc/passwd", UrlCheck::NoTarget},
      {"mailto:", UrlCheck::NoTarget},
      {"https://example.com/\nx", UrlCheck::ControlCharacter},
      {"https://example.com/\tx", UrlCheck::ControlCharacter},
      {"https://example.com/\x7fx", UrlCheck::ControlCharacter},
      {std::string("https://example.com/\0x", 22), UrlCheck::ControlCharacter},
      {"https://example.com/" + std::string(kMaxUrlLength - 20, 'a'), UrlCheck::Ok},
      {"https://example.com/" + std::string(kMaxUrlLength - 19, 'a'), UrlCheck::TooLong},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckUrl(c.url), c.expected) << c.url;

  // A refused link never reaches the opener and says why in the log.
  FakeOpener fake;
  DesktopUrlOpener opener(fake.script.string());
  EXPECT_FALSE(opener.OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(opener.OpenURL("file:///etc/passwd"));
  EXPECT_EQ(log_, (std::vector<std::string>{"OpenURL refused: scheme not allowed (javascript)",
                                            "OpenURL refused: scheme not allowed (file)"}));
  ASSERT_TRUE(opener.OpenURL("https://example.com/after"));
  auto done = fake.WaitFor(1);
  // One record only, from the accepted link: the two refused ones started nothing.
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(ReadBytes(*done.begin()), "1\nhttps://example.com/after\n");
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotStartIsReportedNotPretended) {
  DesktopUrlOpener opener("/nonexistent/hw-opener");
  // The failed start is known by the time the call returns, so the caller gets false and not just
  // a log line.
  EXPECT_FALSE(opener.OpenURL("https://example.com"));
  ASSERT_EQ(log_.size(), 1u);
  // rfind with position 0 matches only at the start, which leaves the system's reason after the
  // path unchecked.
  EXPECT_EQ(log_[0].rfind("OpenURL: cannot start /nonexistent/hw-opener", 0), 0u) << log_[0];
}

TEST_F(UrlOpenerTest, TheEnvironmentChoosesTheOpener) {
  const char* saved = getenv(DesktopUrlOpener::kOverrideEnv);
  // Copied because the setenv below may invalidate the pointer from getenv.
  std::string keep = saved ? saved : "";
  setenv(DesktopUrlOpener::kOverrideEnv, "/opt/fake-open", 1);
  DesktopUrlOpener fromEnv;
  // fromEnv keeps its path after this, so the variable is read at construction.
  unsetenv(DesktopUrlOpener::kOverrideEnv);
  DesktopUrlOpener standard;
  // If the variable was unset at the start, the unsetenv above has already restored that state.
  if (saved) setenv(DesktopUrlOpener::kOverrideEnv, keep.c_str(), 1);
  EXPECT_EQ(fromEnv.opener(), "/opt/fake-open");
  EXPECT_EQ(standard.opener(), "xdg-open");
}

}  // namespace
