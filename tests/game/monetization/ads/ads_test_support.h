/*
 * Runs the whole ads layer on simulated networks, with time advanced frame by frame. SetUp
 * prepares settings, services and log capture; a test then adjusts them and calls MakeManager or
 * StartAndLoad, because the manager has to find its configuration ready. Results are read from two
 * sides: captured debug lines through Logged, and the networks' own audit file through AuditLines
 * and the counters built on it. The audit file and PlayerPrefs survive a World::Reset, so tests
 * that restart inside one body clear them by hand when they need a clean count.
 */
#pragma once
// A run of the ads layer on simulated networks: the ads manager with both adapters and the
// tracker on one object, a fresh configuration per test, the device's memory, reachability and
// toasts under the test's control, and the debug log captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/screens/SplashScreenManager.h"
#include "platform/services/Platform.h"
#include "platform/sim/ads/AdServices.h"
#include "platform/sim/ads/AdsAuditLog.h"
#include "platform/sim/ads/SimAdNetwork.h"
#include "platform/sim/ads/SimAdsConfig.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace ads_test {

using namespace VantorelMonetization::AdsManagement;
using VantorelMonetization::EventsTracking::EventsTracker;

// Collects toast texts in a vector it does not own. The vector must outlive the service, which
// holds because TearDown resets the platform services while the fixture is still alive.
class RecordingToast : public ToastService {
 public:
  explicit RecordingToast(std::vector<std::string>* out) : out_(out) {}
  void Show(const std::string& message) override { out_->push_back(message); }

 private:
  std::vector<std::string>* out_;
};

class AdsTest : public EngineTest {
 protected:
  // One frame at 60 per second, the step used by every run in these tests.
  static constexpr double kDt = 1.0 / 60.0;

  void SetUp() override {
    EngineTest::SetUp();
    Application::headless = true;
    Application::persistentDataPath = dir_.string();
    // An empty in-memory store, so each test begins as a first start with no remembered consent,
    // country or run.
    PlayerPrefs::UseMemory();
    AdsAuditLog::SetPath((dir_ / "ads.jsonl").string());
    AdServices::Reset();
    AnalyticsServices::ResetServices();
    FirebaseManager::Reset();
    SplashScreenManager::isLoading = false;
    Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaLocalAreaNetwork));
    SetMemoryMB(4096);
    Platform::SetToast(std::make_unique<RecordingToast>(&toasts));
    // Errors go to one list and every other log type, warnings included, to the other. The sink
    // captures the fixture, so TearDown has to remove it.
    Debug::SetSink([this](LogType type, std::string_view message) {
      (type == LogType::Error ? errors : logs).emplace_back(message);
    }, true);
    // Quick, sure networks unless a test says otherwise.
    SetNetworks(R"({"all": {"fill": 1, "loadSeconds": 0.2, "showSeconds": 5, "grantAfter": 3}, "initSeconds": 0.1})",
                R"({"all": {"fill": 1, "loadSeconds": 0.2, "showSeconds": 5, "grantAfter": 3}, "initSeconds": 0.1})");
    settings = std::make_unique<AdsSetting>();
    settings->debugLogs = true;
    // Above the manager's minimum of 10, so this value is used unchanged.
    settings->interstitialGap = 20;
    settings->interstitialIds = {"inter-1"};
    settings->rewardedIds = {"reward-1"};
    settings->bannerIds = {"banner-1"};
    settings->mrecIds = {"mrec-1"};
    settings->appOpenIds = {"open-1"};
    settings->maxSDKKey = "key";
    settings->maxInterstitial = "max-inter";
    settings->maxRewarded = "max-reward";
    settings->maxBanner = "max-banner";
    settings->maxAppOpen = "max-open";
    settings->maxMrecId = "max-mrec";
  }
  void TearDown() override {
    // The world goes first: its components use the services and hold a plain pointer to the
    // settings, so they must be gone before those are reset or freed.
    World::Reset();
    AdServices::Reset();
    AnalyticsServices::ResetServices();
    Platform::ResetServices();
    Debug::ResetSink();
    AdsAuditLog::SetPath("");
    SimAdsConfig::Reset();
    PlayerPrefs::UseMemory();
    EngineTest::TearDown();
  }

  void SetMemoryMB(int mb) { Platform::SetMemoryInfo(DesktopMemoryInfo::WithSize(mb)); }
  // Joins the parts into one JSON object. An extra of "consent": {} gives {"applovin": ...,
  // "admob": ..., "consent": {}}, so it is passed without a leading comma. AppLovin comes first in
  // the arguments. The services are reset once the new configuration is in place, so call this
  // before MakeManager.
  void SetNetworks(const std::string& applovin, const std::string& admob, const std::string& extra = "") {
    SimAdsConfig::Set(SimAdsConfig::FromJsonText(
        "{\"applovin\": " + applovin + ", \"admob\": " + admob + (extra.empty() ? "" : ", " + extra) + "}", "test"));
    AdServices::Reset();
  }

  // The ads manager, both adapters and the tracker, as the game scene has them.
  AdsManager* MakeManager() {
    GameObject* go = GameObject::Create("AdsManager");
    // The object stays inactive until all references are set, so that no component starts up with
    // a missing adapter, tracker or settings object.
    go->SetActive(false);
    admob = go->AddComponent<AdNetworkAdmob>();
    applovin = go->AddComponent<AdNetworkAppLovin>();
    auto* tracker = go->AddComponent<EventsTracker>();
    manager = go->AddComponent<AdsManager>();
    manager->admob = admob;
    manager->applovin = applovin;
    manager->adsSettings = settings.get();
    manager->eventsTracker = tracker;
    go->SetActive(true);
    return manager;
  }
  // Starts the run and waits until both networks are up and have their ads.
  AdsManager* StartAndLoad(double seconds = 3) {
    MakeManager();
    Run(seconds);
    return manager;
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame. 1.9 s is 114 frames, and plain truncation could lose
    // one when the division lands just below a whole number.
    const int n = static_cast<int>(seconds / kDt + 0.5);
    for (int i = 0; i < n; ++i) World::Frame(kDt);
  }
  // Runs until `done` holds (at most `limit` seconds); true when it did.
  template <class F>
  bool RunUntil(F done, double limit = 60) {
    // The condition is checked before each frame and once more after the last, so one that comes
    // true in the final frame still counts.
    for (double t = 0; t < limit; t += kDt) {
      if (done()) return true;
      World::Frame(kDt);
    }
    return done();
  }
  // Compares whole lines, not parts of them, and searches errors as well as ordinary logs.
  bool Logged(const std::string& line) const {
    return std::find(logs.begin(), logs.end(), line) != logs.end() ||
           std::find(errors.begin(), errors.end(), line) != errors.end();
  }
  int CountLogged(const std::string& line) const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), line) + std::count(errors.begin(), errors.end(), line));
  }
  // Reads the file afresh on each call, so it reflects the run so far. A missing file gives an
  // empty list, while a line that is not valid JSON throws and fails the test.
  std::vector<nlohmann::json> AuditLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir_ / "ads.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // The lines are not const, so a missing key reads as null and simply does not match.
  int Audited(const std::string& network, const std::string& format, const std::string& event) const {
    int n = 0;
    for (auto& l : AuditLines())
      if (l["network"] == network && l["format"] == format && l["event"] == event) ++n;
    return n;
  }
  // Counts ads that really opened on either network, not requests to show one.
  int Shows(const std::string& format) const { return Audited("admob", format, "opened") + Audited("applovin", format, "opened"); }

  std::unique_ptr<AdsSetting> settings;
  AdsManager* manager = nullptr;
  AdNetworkAdmob* admob = nullptr;
  AdNetworkAppLovin* applovin = nullptr;
  std::vector<std::string> toasts, logs, errors;
};

}  // namespace ads_test
