// events.jsonl keeps whole lines only: a half-written last line (a killed run, a full disk) is cut
// away at the next start, and a write that does not fit leaves nothing of itself behind.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/events_test_support.h"

namespace {

using VantorelMonetization::EventsTracking::EventLog;

class EventLogTornLineTest : public EventsLogTest {
 protected:
  static std::string Text() {
    std::ifstream in(EventLog::Path(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
};

TEST_F(EventLogTornLineTest, AHalfWrittenLastLineIsDroppedOnTheFirstAppend) {
  const std::string whole = R"({"t":0,"sink":"catalogue","kind":"event","name":"a","params":{}})"
                            "\n";
  int round = 0;
  for (const std::string& torn : {std::string(R"({"t":1,"sink":"cata)"), std::string("x"), std::string(5000, 'y')}) {
    // A fresh folder each round: a run looks at the tail of each log file once.
    Application::persistentDataPath = (dir_ / ("data" + std::to_string(++round))).string();
    std::filesystem::create_directories(EventLog::DataDir());
    std::ofstream(EventLog::Path(), std::ios::binary) << whole << whole << torn;
    Debug::SetSink([](LogType, const std::string&) {}, true);
    EventLog::Append("event", "b", nullptr);
    Debug::ResetSink();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"a", "a", "b"})) << torn.substr(0, 20);
    EventLog::Append("event", "c", nullptr);
    EXPECT_EQ(EventNames().back(), "c");
  }
}

TEST_F(EventLogTornLineTest, ALineThatDoesNotFitLeavesNoPartBehind) {
  EventLog::Append("event", "before", nullptr);
  const std::string before = Text();
  ASSERT_FALSE(before.empty());
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);  // past the limit a write fails short instead of killing us
    rlimit tight{static_cast<rlim_t>(before.size() + 10), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &tight);
    Debug::SetSink([](LogType, const std::string&) {}, true);
    EventLog::Append("event", "too-long-to-fit-in-ten-bytes", nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(Text(), before);
}

}  // namespace
