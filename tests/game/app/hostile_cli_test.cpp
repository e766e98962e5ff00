// The hangwick binary against a careless or hostile command line and a second copy of itself on
// the same data folder: every refusal is one line and a non-zero exit, never a run without end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

fs::path Binary() {
  std::error_code ec;
  auto self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path().parent_path() / "src" / "hangwick";
}

struct Result {
  int status = -1;
  std::string output;  // stdout and stderr
};

Result RunGame(const std::string& args) {
  Result r;
  const std::string command = "'" + Binary().string() + "' " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[1024];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class HostileCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Binary())) GTEST_SKIP() << "build the hangwick target";
    dir_ = fs::temp_directory_path() / ("hw_cli_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Data() const { return " --data-dir '" + (dir_ / "data").string() + "'"; }
  fs::path dir_;
};

TEST_F(HostileCliTest, AbsurdNumbersAreRefusedInOneLine) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--headless --scene empty --seconds nan", "--seconds: nan is not a number"},
      {"--headless --scene empty --seconds inf", "--seconds: inf is not a number"},
      {"--headless --scene empty --seconds 1e300", "--seconds: 1e300 is not from 0 to 1e+08"},
      {"--headless --scene empty --frames 1 --fixed-dt nan", "--fixed-dt: nan is not a number"},
      {"--headless --scene empty --frames 1 --fixed-dt 0", "--fixed-dt: 0 is not from 0.0001 to 1"},
      {"--headless --scene empty --frames 1e23", "--frames: 1e23 is not a whole number"},
      {"--headless --scene empty --frames 99999999999999999999", "--frames: 99999999999999999999 is not"},
      {"--headless --level 0 --frames 1", "--level: 0 is not from 1 to 2147483647"},
      {"--headless --level 2147483648 --frames 1", "--level: 2147483648 is not"},
      {"--headless --screenshot x.png --at nan", "--at: nan is not a number"},
  };
  for (const Case& c : cases) {
    const Result r = RunGame(std::string(c.args) + Data());
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
    EXPECT_LT(r.output.size(), 200u) << r.output;
  }
}

TEST_F(HostileCliTest, CheckingAnythingButALevelFileEndsWithOneLine) {
  const std::string fifo = (dir_ / "pipe.json").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(dir_ / "big.json") << "{\"position\": [1e400, 0, 0]}";
  for (const std::string& file : {fifo, std::string("/dev/zero"), (dir_ / "big.json").string()}) {
    const Result r = RunGame("--check-level '" + file + "'");
    EXPECT_EQ(r.status, 1) << file << "\n" << r.output;
    EXPECT_EQ(r.output.rfind(file + ": ", 0), 0u) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
  }
}

TEST_F(HostileCliTest, ASecondGameOnTheSameDataFolderIsRefused) {
  const fs::path data = dir_ / "data";
  const pid_t first = fork();
  if (first == 0) {
    const std::string bin = Binary().string(), dir = data.string();
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execl(bin.c_str(), bin.c_str(), "--headless", "--scene", "empty", "--seconds", "1e6", "--data-dir", dir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(first, 0);
  // Wait until the first one holds the folder (it writes its process id into the lock file).
  std::string holder;
  for (int i = 0; i < 600 && holder != std::to_string(first); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(data / "prefs.lock");
    holder.clear();
    in >> holder;
  }
  ASSERT_EQ(holder, std::to_string(first)) << "the first game never took the folder";

  const Result second = RunGame("--headless --scene empty --frames 1" + Data());
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_NE(second.output.find("is in use by another hangwick (process " + std::to_string(first) + ")"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find('\n'), second.output.size() - 1) << second.output;

  kill(first, SIGKILL);  // even a killed game frees the folder
  int status = 0;
  waitpid(first, &status, 0);
  const Result third = RunGame("--headless --scene empty --frames 1" + Data());
  EXPECT_EQ(third.status, 0) << third.output;
}

}  // namespace
