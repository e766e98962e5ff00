// The simulated ad networks: configuration, asynchronous loads, full-screen shows with their
// faults, views, the audit log and the HTTP GET behind the country check.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "platform/sim/ads/AdServices.h"
#include "platform/sim/ads/AdsAuditLog.h"
#include "platform/sim/ads/HttpGetService.h"
#include "platform/sim/ads/SimAdNetwork.h"
#include "platform/sim/ads/SimAdOverlay.h"
#include "platform/sim/ads/SimAdsConfig.h"
#include "support/EngineFixture.h"

namespace {

// Gives each test its own audit log file. The log path and the headless flag are process-wide
// statics, so the fixture sets both before a test and puts them back afterwards.
class SimAdsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    log_ = (dir_ / "ads.jsonl").string();
    AdsAuditLog::SetPath(log_);
    Application::headless = true;
  }
  // Also runs after a failed assertion, so a test that turned `headless` off or left the log open
  // on its file can't affect the next one.
  void TearDown() override {
    AdServices::Reset();
    AdsAuditLog::SetPath("");
    Application::headless = true;
    EngineTest::TearDown();
  }
  // Wraps the fragment as the "admob" section, so it goes through the real parser and bad values
  // throw from here. Tests of a network called "applovin" use it too, since the network receives
  // the parsed section on its own.
  static SimNetworkConfig Network(const std::string& json) {
    return SimAdsConfig::FromJsonText(R"({"admob": )" + json + "}", "test").admob;
  }
  // Frames until `done` or the limit; the frame count used.
  template <class F>
  int FramesUntil(F done, int limit = 2000) {
    // The condition is checked before each frame, so one that already holds returns 0. A condition
    // met on the very last frame also returns `limit`, so callers must test the condition itself
    // afterwards.
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      World::Frame(1.0 / 60.0);  // the frame loop runs the networks' due callbacks
    }
    return limit;
  }
  // Rereads the whole file on each call. Every line must be a complete JSON object, because the
  // parser throws on a blank or partial one; a missing file gives an empty list.
  std::vector<nlohmann::json> LogLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::vector<std::string> Events(const std::string& format) const {
    std::vector<std::string> out;
    for (auto& l : LogLines())
      if (l["format"] == format) out.push_back(l["event"].get<std::string>());
    return out;
  }
  std::string log_;
};

TEST_F(SimAdsTest, ConfigReadsSharedAndPerFormatValuesAndRejectsBadOnes) {
  SimNetworkConfig n = Network(R"({"all": {"fill": 0.5, "loadSeconds": 2},
      "rewarded": {"fill": 1, "fault": "grant_after_close"}, "failingUnits": {"u1": 7}})");
  // Banner has no section of its own and takes 0.5 from "all". Rewarded overrides `fill` with 1
  // but still inherits `loadSeconds` 2, so the merge is per value, not per section.
  EXPECT_DOUBLE_EQ(n.Format(SimAdFormat::Banner).fill, 0.5);
  EXPECT_DOUBLE_EQ(n.Format(SimAdFormat::Rewarded).fill, 1.0);
  EXPECT_DOUBLE_EQ(n.Format(SimAdFormat::Rewarded).loadSeconds, 2.0);
  EXPECT_EQ(n.Format(SimAdFormat::Rewarded).fault, SimShowFault::GrantAfterClose);
  EXPECT_EQ(n.failingUnits.at("u1"), 7);
  // Out of range, unknown name, negative time and wrong type must all surface as
  // `std::runtime_error`. The JSON library's own exceptions don't derive from it, so one that
  // leaked through would fail here.
  for (const char* bad : {R"({"all": {"fill": 1.5}})", R"({"all": {"fault": "explode"}})",
                          R"({"all": {"loadSeconds": -1}})", R"({"all": {"fill": "x"}})"})
    EXPECT_THROW(Network(bad), std::runtime_error) << bad;
}

TEST_F(SimAdsTest, LoadsAnswerOnALaterFrameByFillAndFailingUnit) {
  struct Case {
    const char* config;
    const char* unit;
    bool filled;
    int code;
  } cases[] = {
      {R"({"all": {"fill": 1, "loadSeconds": 0.5}})", "a", true, 0},
      {R"({"all": {"fill": 0, "loadSeconds": 0.5, "errorCode": 3}})", "a", false, 3},
      {R"({"all": {"fill": 1, "loadSeconds": 0.5}, "failingUnits": {"bad": 9}})", "bad", false, 9},
  };
  for (const Case& c : cases) {
    SimAdNetwork net("admob", Network(c.config), 1);
    std::optional<std::pair<bool, int>> answer;
    net.Load(SimAdFormat::Interstitial, c.unit, [&](bool filled, const std::string&, int code) {
      answer = std::make_pair(filled, code);
    });
    // Runs the queue by hand with no time passed: a load due in 0.5 s must still be pending.
    net.RunDue();
    EXPECT_FALSE(answer) << "never inside the call that asked";
    const int frames = FramesUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer) << c.config;
    // 0.5 s at 60 frames a second is 30 frames; 29 leaves one frame of slack for rounding.
    EXPECT_GE(frames, 29) << "the latency is honoured";
    EXPECT_EQ(answer->first, c.filled) << c.config;
    EXPECT_EQ(answer->second, c.code) << c.config;
  }
}

TEST_F(SimAdsTest, FillRateIsSeededAndNearItsValue) {
  // Each call builds a new network, so the pattern depends on the seed alone and not on draws made
  // earlier.
  auto fills = [&](std::uint32_t seed) {
    SimAdNetwork net("applovin", Network(R"({"all": {"fill": 0.5, "loadSeconds": 0}})"), seed);
    std::string pattern;
    for (int i = 0; i < 200; ++i)
      net.Load(SimAdFormat::Banner, "u", [&](bool filled, const std::string&, int) { pattern += filled ? '1' : '0'; });
    FramesUntil([&] { return pattern.size() == 200; });
    return pattern;
  };
  const std::string a = fills(7);
  EXPECT_EQ(a, fills(7));
  EXPECT_NE(a, fills(8));
  const auto ones = std::count(a.begin(), a.end(), '1');
  // 200 draws at 0.5 average 100 with a standard deviation of about 7, so the bounds sit more than
  // four deviations out on either side.
  EXPECT_GT(ones, 70);
  EXPECT_LT(ones, 130);
}

// Records callbacks as text in arrival order. The lambdas capture `this`, so the object must stay
// where it is, neither copied nor moved, while callbacks can still arrive.
struct ShowTrace {
  std::vector<std::string> events;
  SimShowCallbacks Callbacks() {
    SimShowCallbacks cb;
    cb.opened = [this] { events.push_back("opened"); };
    cb.paid = [this](const SimPaid& p) { events.push_back("paid " + std::to_string(static_cast<int>(p.value))); };
    cb.rewarded = [this] { events.push_back("rewarded"); };
    cb.closed = [this] { events.push_back("closed"); };
    cb.failedToPresent = [this](int) { events.push_back("failed"); };
    return cb;
  }
};

class PauseWatch : public Component {
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(SimAdsTest, FullScreenShowsFollowTheirFault) {
  struct Case {
    const char* fault;
    std::vector<std::string> expected;
  } cases[] = {
      {"none", {"opened", "paid 18000", "rewarded", "closed"}},
      {"no_close", {"opened", "paid 18000", "rewarded"}},
      {"grant_after_close", {"opened", "paid 18000", "closed", "rewarded"}},
      {"double_grant", {"opened", "paid 18000", "rewarded", "rewarded", "closed"}},
      {"close_twice", {"opened", "paid 18000", "rewarded", "closed", "closed"}},
      {"fail_to_present", {"failed"}},
  };
  for (const Case& c : cases) {
    World::Reset();
    auto* watch = GameObject::Create("watch")->AddComponent<PauseWatch>();
    SimAdNetwork net("admob", Network(std::string(R"({"rewarded": {"revenue": 18000, "showSeconds": 2,
        "grantAfter": 1, "fault": ")") + c.fault + "\"}}"), 1);
    ShowTrace trace;
    net.ShowFullScreen(SimAdFormat::Rewarded, "unit", "Net", trace.Callbacks());
    // The condition is never true, so this always runs 300 frames, or 5 s. That is well past the 2
    // s show, so a late or repeated event still lands in the trace.
    FramesUntil([] { return false; }, 300);
    EXPECT_EQ(trace.events, c.expected) << c.fault;
    // Holds for "no_close" as well: the missing callback must not leave the network marked as
    // showing or the game paused.
    EXPECT_FALSE(net.showingFullScreen()) << c.fault;
    if (std::string(c.fault) != "fail_to_present") {
      EXPECT_EQ(watch->pauses, (std::vector<bool>{true, false})) << "the ad takes the foreground: " << c.fault;
    }
  }
}

TEST_F(SimAdsTest, WindowedAdOffersItsCloseAfterTheCountdownAndThePlayerClosesIt) {
  Application::headless = false;
  SimAdNetwork net("applovin", Network(R"({"interstitial": {"showSeconds": 1, "autoClose": false}})"), 1);
  ShowTrace trace;
  net.ShowFullScreen(SimAdFormat::Interstitial, "unit", "Net", trace.Callbacks());
  // Half a second, inside the 1 s countdown.
  FramesUntil([] { return false; }, 30);
  GameObject* overlay = nullptr;
  for (GameObject* go : World::LiveRoots())
    if (go->name == "SimulatedFullScreenAd") overlay = go;
  ASSERT_NE(overlay, nullptr) << "a real overlay is on screen";
  Button* close = overlay->GetComponentInChildren<Button>(true);
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->gameObject()->activeSelf()) << "no close during the countdown";
  // Four more seconds, far beyond the countdown; with `autoClose` off only the button may end the
  // show.
  FramesUntil([] { return false; }, 240);
  EXPECT_TRUE(net.showingFullScreen()) << "it waits for the player";
  EXPECT_TRUE(close->gameObject()->activeSelf());
  close->Press();
  FramesUntil([] { return false; }, 5);
  EXPECT_FALSE(net.showingFullScreen());
  EXPECT_EQ(trace.events.back(), "closed");
}

TEST_F(SimAdsTest, ViewsPayOncePerLoadWhileVisibleAndTheLogRecordsEverything) {
  SimAdNetwork net("admob", Network(R"({"banner": {"revenue": 350}})"), 1);
  int paid = 0;
  const int view = net.CreateView(SimAdFormat::Banner, "bannerUnit", {}, [&](const SimPaid&) { ++paid; });
  net.SetViewLoaded(view, "Net");
  FramesUntil([] { return false; }, 20);
  EXPECT_EQ(paid, 0) << "hidden views earn nothing";
  net.ShowView(view);
  FramesUntil([] { return false; }, 20);
  net.HideView(view);
  net.ShowView(view);
  FramesUntil([] { return false; }, 20);
  // The second show adds nothing because this load has already paid. The next `SetViewLoaded`
  // allows one more payment, and the view is still visible, so no new `ShowView` is needed.
  EXPECT_EQ(paid, 1);
  net.SetViewLoaded(view, "Net");
  FramesUntil([] { return false; }, 20);
  EXPECT_EQ(paid, 2);
  net.DestroyView(view);
  EXPECT_EQ(Events("banner"), (std::vector<std::string>{"show", "paid", "hide", "show", "paid", "destroy"}));
  for (auto& line : LogLines()) {
    for (const char* key : {"t", "network", "format", "unit", "event"}) EXPECT_TRUE(line.contains(key)) << key;
    EXPECT_EQ(line["network"], "admob");
  }
}

TEST(CurlHttpGetTest, AnswersBodiesErrorStatusesAndConnectionErrors) {
  httplib::Server server;
  server.Get("/country", [](const httplib::Request&, httplib::Response& res) { res.set_content("DE\n", "text/plain"); });
  server.Get("/broken/country", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  // Binding before the thread starts makes the port known here and lets the system pick a free
  // one.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  CurlHttpGet http;
  // Sized up front because each callback writes to its own slot, so the answers may come in any
  // order.
  std::vector<HttpGetResult> results(3);
  int done = 0;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  http.Get(base + "/country", 5, [&](const HttpGetResult& r) { results[0] = r, ++done; });
  http.Get(base + "/broken/country", 5, [&](const HttpGetResult& r) { results[1] = r, ++done; });
  for (int i = 0; i < 500 && done < 2; ++i) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Stopping comes first: it makes the listening call return, without which the join would wait
  // forever.
  server.stop();
  thread.join();
  // The server is gone now: nobody listens on its port.
  http.Get(base + "/country", 2, [&](const HttpGetResult& r) { results[2] = r, ++done; });
  for (int i = 0; i < 500 && done < 3; ++i) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Must stop the test on a timeout, since a slot without an answer holds only its default value.
  ASSERT_EQ(done, 3);
  EXPECT_EQ(results[0].kind, HttpGetResult::Kind::Success);
  // The body arrives untouched, trailing newline included.
  EXPECT_EQ(results[0].body, "DE\n");
  EXPECT_EQ(results[1].kind, HttpGetResult::Kind::ProtocolError);
  EXPECT_EQ(results[1].status, 503);
  EXPECT_EQ(results[2].kind, HttpGetResult::Kind::ConnectionError);
}

}  // namespace
