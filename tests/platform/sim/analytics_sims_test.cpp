// The desktop analytics services: readiness that comes later, calls dropped before it, JSON
// lines in the data folder, remote values with a delayed callback, and the HTTP collector with
// batches, retries and an outbox kept across a clean exit.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/data/LoadContext.h"
#include "platform/sim/analytics/AnalyticsCollector.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/sim/analytics/AnalyticsSims.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// A collector endpoint on 127.0.0.1 that records every batch; `failFirst` answers 500 first.
class LocalCollector {
 public:
  // The handler runs on the server's threads while the test reads from its own, hence the lock
  // around all it touches. A refused batch is not recorded, so batches() shows only what was
  // answered with 204.
  explicit LocalCollector(int failFirst = 0) : failFirst_(failFirst) {
    server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      if (failFirst_ > 0) {
        --failFirst_;
        res.status = 500;
        return;
      }
      contentType_ = req.get_header_value("Content-Type");
      batches_.push_back(nlohmann::json::parse(req.body));
      res.status = 204;
    });
    // Binding comes before the thread starts, so port_ is settled and needs no lock. The loop
    // below holds the constructor back until the server runs, so a test can post to it at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // stop() makes the listening call return; only then can join() finish. The thread must be joined
  // before the members go, because destroying a running std::thread ends the program.
  ~LocalCollector() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  // Returns a copy made under the lock, so the caller can walk through it while more batches
  // arrive.
  std::vector<nlohmann::json> batches() {
    std::lock_guard<std::mutex> lock(mu_);
    return batches_;
  }
  // Flattens the batches in order of arrival. The lock is taken inside batches(); taking it here
  // as well would deadlock, as std::mutex is not recursive.
  std::vector<nlohmann::json> records() {
    std::vector<nlohmann::json> all;
    for (const auto& b : batches())
      for (const auto& r : b) all.push_back(r);
    return all;
  }
  std::string contentType() {
    std::lock_guard<std::mutex> lock(mu_);
    return contentType_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards failFirst_, contentType_ and batches_.
  std::mutex mu_;
  int failFirst_;
  std::string contentType_;
  std::vector<nlohmann::json> batches_;
};

// A port nothing listens on: bound once and released.
std::string DeadUrl() {
  httplib::Server s;
  const int port = s.bind_to_any_port("127.0.0.1");
  s.stop();
  return "http://127.0.0.1:" + std::to_string(port) + "/collect";
}

// Gives each test its own data folder and fresh services. A test that needs its own settings calls
// SetCurrent before it first asks for a service; to change them later it resets the services first
// and then sets the new configuration.
class AnalyticsSimsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedData_ = Application::persistentDataPath;
    Application::persistentDataPath = (dir_ / "data").string();
    saved_ = SimAnalyticsConfig::Current();
    AnalyticsServices::ResetServices();
  }
  void TearDown() override {
    // The services go while the path and configuration are still the test's own, so anything they
    // write on the way out lands in the test's folder.
    AnalyticsServices::ResetServices();
    SimAnalyticsConfig::SetCurrent(saved_);
    Application::persistentDataPath = savedData_;
    EngineTest::TearDown();
  }
  // Each line must be a complete JSON value, since parse throws otherwise. A file that was never
  // written gives an empty list and not an error.
  std::vector<nlohmann::json> Lines(const std::string& service) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / "data" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // Joins kind and name into one text, such as customEvent:levelWin. A record with an empty name
  // ends in the colon, as in initialize: below.
  std::vector<std::string> Kinds(const std::string& service) {
    std::vector<std::string> k;
    for (const auto& l : Lines(service)) k.push_back(l["kind"].get<std::string>() + ":" + l["name"].get<std::string>());
    return k;
  }
  AnalyticsCollector::Options CollectorOptions(const std::string& url) {
    AnalyticsCollector::Options o;
    o.url = url;
    o.outboxPath = (dir_ / "data" / "outbox.jsonl").string();
    o.batchSize = 20;
    // Delays of 10 to 50 ms keep the retry tests short.
    o.retryBaseSeconds = 0.01;
    o.retryMaxSeconds = 0.05;
    o.timeoutSeconds = 2;
    return o;
  }
  SimAnalyticsConfig saved_;
  std::string savedData_;
};

TEST_F(AnalyticsSimsTest, ByteBrewIsReadyAfterItsDelaysAndDropsWhatCameBefore) {
  SimAnalyticsConfig c;
  c.byteBrew.initDelay = 1.0;
  c.byteBrew.finishDelay = 0.5;
  c.byteBrew.remoteConfigDelay = 0.25;
  c.remoteConfig = {{"adsInterval", "30"}};
  SimAnalyticsConfig::SetCurrent(c);
  auto& bb = AnalyticsServices::ByteBrew();
  // The count of dropped calls is not reached through the service interface, so the test needs the
  // concrete type.
  auto* sim = dynamic_cast<SimByteBrew*>(&bb);
  ASSERT_NE(sim, nullptr);
  EXPECT_FALSE(bb.IsInitialized());
  bb.NewCustomEvent("beforeStart", nullptr);
  bb.InitializeByteBrew();
  Frames(30);  // 0.5 s
  EXPECT_FALSE(bb.IsInitialized());
  bb.NewCustomEvent("tooEarly", nullptr);
  bb.SetCustomUserDataAttribute("Sessions", "1");
  int called = 0;
  // Registering a callback is no dropped call: it is kept although the service is not ready, and
  // it fires later.
  bb.RemoteConfigsUpdated([&] { ++called; });
  // 61 frames at 60 per second are about 1.02 s, just past initDelay. The later stops work the
  // same way: 91 frames pass 1.5 s and 107 pass 1.75 s.
  Frames(31);  // 1.0 s
  EXPECT_TRUE(bb.IsInitialized());
  EXPECT_FALSE(bb.IsFinishedInitialization());
  // Until the remote values arrive, a key that is configured still gives the caller's default.
  EXPECT_EQ(bb.GetRemoteConfigForKey("adsInterval", "20"), "20");
  const AnalyticsParams params{{"level", std::int64_t{3}}, {"revenue", 0.5}, {"network", std::string("Applovin")}};
  bb.NewCustomEvent("levelWin", &params);
  bb.NewProgressionEvent(ByteBrewProgressionTypes::Completed, "main", "0", "3");
  Frames(30);  // finished at 1.5 s, callback at 1.75 s
  EXPECT_TRUE(bb.IsFinishedInitialization());
  EXPECT_EQ(called, 0);
  Frames(16);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(bb.GetRemoteConfigForKey("adsInterval", "20"), "30");
  // A key missing from the remote values keeps giving the default after they have arrived.
  EXPECT_EQ(bb.GetRemoteConfigForKey("adsIntroduction", "1"), "1");
  // beforeStart, tooEarly and the user attribute; none of them appears in the file checked below.
  EXPECT_EQ(sim->droppedBeforeReady(), 3);

  EXPECT_EQ(Kinds("bytebrew"), (std::vector<std::string>{"initialize:", "customEvent:levelWin",
                                                         "progression:Completed", "remoteConfigsUpdated:"}));
  const auto lines = Lines("bytebrew");
  EXPECT_EQ(lines[1]["service"], "bytebrew");
  // Numbers keep their type on the way to the file: 3 stays an integer and 0.5 a float. The
  // progression's level was passed as text and stays text.
  EXPECT_TRUE(lines[1]["params"]["level"].is_number_integer());
  EXPECT_TRUE(lines[1]["params"]["revenue"].is_number_float());
  EXPECT_EQ(lines[1]["params"]["network"], "Applovin");
  EXPECT_EQ(lines[2]["params"]["level"], "3");
}

TEST_F(AnalyticsSimsTest, ByteBrewSwitchedOffNeverComesUpAndItsKeyIsNeverWritten) {
  SimAnalyticsConfig c;
  c.byteBrew.gameId = "game-7";
  c.byteBrew.sdkKey = "secret-key-123";
  c.byteBrew.initDelay = 0;
  SimAnalyticsConfig::SetCurrent(c);
  AnalyticsServices::ByteBrew().InitializeByteBrew();
  Frames(2);
  AnalyticsServices::ByteBrew().NewCustomEvent("levelStart", nullptr);
  std::ifstream in(dir_ / "data" / "bytebrew.jsonl");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Finding the game id proves that the start was written, so the missing key below is not just an
  // empty file.
  EXPECT_NE(text.find("game-7"), std::string::npos);
  EXPECT_EQ(text.find("secret-key-123"), std::string::npos);

  // The running service was built with the old settings; it has to go before the changed ones can
  // take effect.
  AnalyticsServices::ResetServices();
  c.byteBrew.enabled = false;
  SimAnalyticsConfig::SetCurrent(c);
  AnalyticsServices::ByteBrew().InitializeByteBrew();
  // With initDelay at 0, two seconds are ample for the service to come up if the switch were
  // ignored.
  Frames(120);
  EXPECT_FALSE(AnalyticsServices::ByteBrew().IsInitialized());
  EXPECT_FALSE(AnalyticsServices::ByteBrew().IsFinishedInitialization());
}

TEST_F(AnalyticsSimsTest, FirebaseAnswersItsDependencyCheckLaterWithTheConfiguredStatus) {
  struct Case {
    FirebaseDependencyStatus status;
    bool accepts;
  } cases[] = {{FirebaseDependencyStatus::Available, true}, {FirebaseDependencyStatus::UnavailableMissing, false}};
  for (const auto& c : cases) {
    // Both cases write to the same firebase.jsonl. The old service is dropped before its folder is
    // removed, so the second case starts with no lines from the first.
    AnalyticsServices::ResetServices();
    fs::remove_all(dir_ / "data");
    SimAnalyticsConfig cfg;
    cfg.firebase.dependencyDelay = 0.5;
    cfg.firebase.dependencyStatus = c.status;
    SimAnalyticsConfig::SetCurrent(cfg);
    auto& fb = AnalyticsServices::Firebase();
    std::vector<FirebaseDependencyStatus> answers;
    fb.CheckAndFixDependenciesAsync([&](FirebaseDependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty());  // never at once
    // 20 frames are 0.33 s, short of the 0.5 s delay; the 12 after them bring it to 0.53 s.
    Frames(20);
    EXPECT_TRUE(answers.empty());
    Frames(12);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.status);
    fb.SetAnalyticsCollectionEnabled(true);
    const std::vector<FirebaseParameter> p{{"value", 1.5}, {"ad_format", std::string("Admob_Rewarded")}};
    fb.LogEvent("ad_impression", &p);
    fb.SetUserProperty("Network", "undefined");
    fb.SetConsent({{FirebaseConsentType::AnalyticsStorage, FirebaseConsentStatus::Granted}});
    // With the dependencies unavailable, the collection switch, the event and the user property
    // leave no record, but the consent call still does.
    const std::vector<std::string> expected =
        c.accepts ? std::vector<std::string>{"dependencies:Available", "collectionEnabled:", "event:ad_impression",
                                             "userProperty:Network", "consent:"}
                  : std::vector<std::string>{"dependencies:UnavailableMissing", "consent:"};
    EXPECT_EQ(Kinds("firebase"), expected);
  }
  // The folder was cleared for each case, so these are the lines of the last one, which end with
  // the consent record.
  const auto lines = Lines("firebase");
  EXPECT_EQ(lines.back()["params"]["AnalyticsStorage"], "Granted");
}

TEST_F(AnalyticsSimsTest, AdjustRecordsEventsRevenueAndSharing) {
  auto& adjust = AnalyticsServices::Adjust();
  // Nothing is initialised and no frame runs: Adjust calls are recorded at once, unlike those of
  // the other two services.
  adjust.TrackEvent("k3v9qa");
  AdjustAdRevenue r;
  r.source = "admob_sdk";
  r.setRevenue(1.2345670461654663, "EUR");
  r.adRevenueNetwork = "Simple_Admob";
  adjust.TrackAdRevenue(r);
  AdjustThirdPartySharing s;
  s.addGranularOption("google_dma", "eea", "1");
  adjust.TrackThirdPartySharing(s);
  const auto lines = Lines("adjust");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "k3v9qa");
  // Compared exactly, so the revenue must be written with enough digits to read back as the same
  // double.
  EXPECT_EQ(lines[1]["params"]["revenue"].get<double>(), 1.2345670461654663);
  EXPECT_EQ(lines[1]["params"]["currency"], "EUR");
  EXPECT_EQ(lines[2]["params"]["granularOptions"][0]["key"], "eea");
  // A setting that was not given is left out of the record and not written as false.
  EXPECT_FALSE(lines[2]["params"].contains("enabled"));
}

TEST_F(AnalyticsSimsTest, ConfigurationFileWithRemoteValuesFromAFile) {
  Write("config/analytics.json", R"({"collector": {"url": "http://127.0.0.1:9/c", "batchSize": 5},
    "byteBrew": {"initDelay": 2, "remoteConfigFile": "remote.json"},
    "firebase": {"dependencyStatus": "UnavailableOther"}, "remoteConfig": {"adsInterval": "15"}})");
  // The configuration names this file without a folder, and it is found beside analytics.json. Its
  // values replace the inline ones as a whole: adsInterval does not survive next to
  // adsIntroduction.
  Write("config/remote.json", R"({"adsIntroduction": "3"})");
  const auto c = SimAnalyticsConfig::FromFile((dir_ / "config" / "analytics.json").string(), "config/analytics.json");
  EXPECT_EQ(c.collector.url, "http://127.0.0.1:9/c");
  EXPECT_EQ(c.collector.batchSize, 5);
  EXPECT_EQ(c.byteBrew.initDelay, 2.0);
  EXPECT_EQ(c.firebase.dependencyStatus, FirebaseDependencyStatus::UnavailableOther);
  // The file wins over the inline values.
  EXPECT_EQ(c.remoteConfig, (std::map<std::string, std::string>{{"adsIntroduction", "3"}}));

  // The expected text is only a part of the message, but it includes the field or word at fault,
  // so that whoever edits the file can find the mistake.
  struct Bad {
    const char* text;
    const char* expected;
  } bad[] = {{R"({"colector": {}})", "unknown field \"colector\""},
             {R"({"remoteConfig": {"adsInterval": 20}})", "/remoteConfig/adsInterval: expected a text"},
             {R"({"firebase": {"dependencyStatus": "Maybe"}})", "unknown constant \"Maybe\""}};
  for (const auto& b : bad) {
    Write("config/bad.json", b.text);
    try {
      SimAnalyticsConfig::FromFile((dir_ / "config" / "bad.json").string(), "config/bad.json");
      // Reached only if the bad file was accepted. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << b.text;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(b.expected), std::string::npos) << e.what();
    }
  }
  // The shipped file reads.
  EXPECT_NO_THROW(SimAnalyticsConfig::FromFile(fs::path(HW_DEFAULT_CONTENT_DIR) / "config" / "analytics.json",
                                               "config/analytics.json"));
}

TEST_F(AnalyticsSimsTest, CollectorPostsBatchesInOrderToALocalServer) {
  LocalCollector server;
  AnalyticsCollector collector(CollectorOptions(server.url()));
  for (int i = 0; i < 45; ++i) collector.Post(nlohmann::json{{"n", i}}.dump());
  ASSERT_TRUE(collector.WaitUntilSent(20));
  const auto records = server.records();
  ASSERT_EQ(records.size(), 45u);
  for (int i = 0; i < 45; ++i) EXPECT_EQ(records[i]["n"], i);
  // Only the upper bound is fixed. 45 records need at least three posts, such as 20, 20 and 5, but
  // sending may start while records are still being added, which gives smaller batches.
  for (const auto& b : server.batches()) EXPECT_LE(b.size(), 20u);
  EXPECT_EQ(server.contentType(), "application/json");
  EXPECT_EQ(collector.sent(), 45u);
  collector.Shutdown();
  // Everything was delivered, so the shutdown has nothing to keep and leaves no file.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "outbox.jsonl"));
}

TEST_F(AnalyticsSimsTest, CollectorRetriesAfterServerErrors) {
  LocalCollector server(/*failFirst=*/2);
  AnalyticsCollector collector(CollectorOptions(server.url()));
  collector.Post(R"({"n": 1})");
  ASSERT_TRUE(collector.WaitUntilSent(20));
  // Two answers of 500, then the third attempt is accepted; the record arrives once because the
  // server does not keep what it refuses.
  EXPECT_EQ(collector.failedAttempts(), 2u);
  EXPECT_EQ(server.records().size(), 1u);
}

TEST_F(AnalyticsSimsTest, QueuedRecordsSurviveACleanExitWithTheCollectorDownAndGoOutNextStart) {
  // The services choose this name themselves; it is not the outbox.jsonl that CollectorOptions
  // sets for a collector built by hand.
  const std::string outbox = (dir_ / "data" / "analytics_outbox.jsonl").string();
  SimAnalyticsConfig c;
  c.collector.url = DeadUrl();
  c.collector.retryBaseSeconds = 0.01;
  c.collector.timeoutSeconds = 1;
  c.byteBrew.initDelay = 0;
  SimAnalyticsConfig::SetCurrent(c);
  AnalyticsServices::ByteBrew().InitializeByteBrew();
  Frames(1);
  AnalyticsServices::ByteBrew().NewCustomEvent("levelStart", nullptr);
  AnalyticsServices::Adjust().TrackEvent("k3v9qa");
  ASSERT_NE(AnalyticsServices::CollectorInUse(), nullptr);
  // The clean exit of the application.
  World::Quit();
  ASSERT_TRUE(fs::exists(outbox));
  // Stands in for the end of the process: the next use of a service builds it anew, along with its
  // collector.
  AnalyticsServices::ResetServices();
  {
    std::ifstream in(outbox);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    EXPECT_EQ(n, 3);  // initialize, levelStart, the Adjust event
  }

  // Next start: the collector is up and gets the kept records first.
  LocalCollector server;
  c.collector.url = server.url();
  SimAnalyticsConfig::SetCurrent(c);
  // This first use after the reset starts the new collector, which must send the three kept
  // records before this event.
  AnalyticsServices::Adjust().TrackEvent("p7m2xd");
  ASSERT_TRUE(AnalyticsServices::CollectorInUse()->WaitUntilSent(20));
  const auto records = server.records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0]["kind"], "initialize");
  EXPECT_EQ(records[1]["name"], "levelStart");
  EXPECT_EQ(records[2]["name"], "k3v9qa");
  EXPECT_EQ(records[3]["name"], "p7m2xd");
  // Once delivered, the kept records must be gone from disk, or the following start would send
  // them a second time.
  EXPECT_FALSE(fs::exists(outbox));
}

TEST_F(AnalyticsSimsTest, TheQueueIsBoundedAndTheOldestGiveWay) {
  auto o = CollectorOptions(DeadUrl());
  o.queueLimit = 5;
  o.retryBaseSeconds = 10;  // no second attempt while the test runs
  AnalyticsCollector collector(o);
  // Twelve records against a limit of 5 push out the seven oldest, 0 to 6, and leave 7 to 11.
  // Numbers as text are already valid JSON records.
  for (int i = 0; i < 12; ++i) collector.Post(std::to_string(i));
  EXPECT_EQ(collector.queued(), 5u);
  EXPECT_EQ(collector.dropped(), 7u);
  collector.Shutdown();
  std::ifstream in(o.outboxPath);
  std::vector<std::string> kept;
  for (std::string line; std::getline(in, line);) kept.push_back(line);
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept.back(), "11");
  collector.Post("late");  // after shutdown: ignored
  // The shutdown moved the five records to the file, and the late one was not taken in.
  EXPECT_EQ(collector.queued(), 0u);
}

TEST_F(AnalyticsSimsTest, OnlyHttpAddressesAreUsed) {
  EXPECT_TRUE(AnalyticsCollector::IsAcceptedUrl("http://127.0.0.1:80/c"));
  EXPECT_TRUE(AnalyticsCollector::IsAcceptedUrl("https://collector.example/c"));
  // Other schemes, an address without a scheme and an empty text are all refused.
  for (const char* bad : {"file:///etc/passwd", "ftp://x/", "127.0.0.1:80", "", "gopher://x"})
    EXPECT_FALSE(AnalyticsCollector::IsAcceptedUrl(bad)) << bad;
  // A refused address keeps the records for a later run instead of losing them.
  auto o = CollectorOptions("file:///tmp/x");
  {
    // No Shutdown() is called here: leaving the scope must be enough to write the outbox.
    AnalyticsCollector collector(o);
    collector.Post("a");
  }
  EXPECT_TRUE(fs::exists(o.outboxPath));
}

}  // namespace
