// The AdMob adapter: the country check over HTTP and the consent flow before AdMob starts, id
// lists walked on failure, bounded app-open retries, the collapsible banner and test ids.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "game/addons/PrefsKeys.h"
#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/ads_test_support.h"
#include "platform/sim/ads/SimMobileAds.h"

namespace ads_test {
namespace {

using VantorelMonetization::VL_Extensions;

// An IP-to-country service on 127.0.0.1 answering GET /country.
class CountryServer {
 public:
  // Answers each request with the same body and status. The handler runs on the server's own
  // threads while the test reads the counter, so the counter is atomic.
  CountryServer(std::string body, int status = 200) {
    server_.Get("/country", [this, body, status](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.status = status;
      res.set_content(body, "text/plain");
    });
    // Binding comes before the thread starts, so the port is known by the time url() is called.
    // listen_after_bind() blocks and needs a thread of its own, and the wait below keeps a test
    // from asking before the server is up.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~CountryServer() { Stop(); }
  // May run twice: one test stops the server by hand and the destructor calls this again. The
  // joinable() check keeps the second call from joining a finished thread, which would throw.
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  // The port stays stored after Stop(), but a test that wants a dead address still takes it from a
  // server that was really bound.
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::atomic<int> requests{0};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

class AdmobAdapterTest : public AdsTest {
 protected:
  // Starts a run whose adapter asks `url` and lets the HTTP answer arrive (real time).
  void StartWithCountryService(const std::string& url) {
    // The setting has to be in place before the manager is created. apiUrl can only be set
    // afterwards, when the adapter exists, yet no frame has run by then, so a check started in a
    // frame already sees the test's address.
    settings->showConsentMsg = true;
    MakeManager();
    admob->apiUrl = url;
    // Waits for the check to begin, since the next loop would otherwise find nothing running and
    // end at once. On a start that skips the check, this simply uses up its 2 s of game time.
    RunUntil([&] { return admob->countryCheckRunning(); }, 2);
    // The answer comes in real time while frames advance game time, so each frame is paired with a
    // short sleep. 400 rounds of 5 ms give the service at least 2 s of real time before the loop
    // gives up.
    for (int i = 0; i < 400 && admob->countryCheckRunning(); ++i) {
      World::Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Leaves game time for what follows the answer: the consent form and the start of both
    // networks.
    Run(5);
  }
  // Units come back in the order they were requested, with repeats kept, so a comparison checks
  // the order of the walk as well as its members.
  std::vector<std::string> RequestedUnits(const std::string& format) const {
    std::vector<std::string> units;
    for (auto& l : AuditLines())
      if (l["network"] == "admob" && l["format"] == format && l["event"] == "request") units.push_back(l["unit"]);
    return units;
  }
};

TEST_F(AdmobAdapterTest, AGermanFirstStartAsksForConsentAndTheNextStartSkipsTheCheck) {
  // The line end matters: IsEuropeanCountry matches exactly, so the answer must be trimmed on its
  // way there for "DE\n" to count as Germany.
  CountryServer server("DE\n");
  StartWithCountryService(server.url());
  EXPECT_EQ(server.requests, 1);
  EXPECT_TRUE(Logged("Player is in EEU region."));
  EXPECT_TRUE(admob->isInitialized) << "started after the form was dismissed";
  EXPECT_TRUE(Logged("Debug Consent=>Obtained"));
  EXPECT_EQ(PlayerPrefs::GetInt(AddOns::PrefsKeys::AlwaysInitializeAdmob, 0), 1);

  // Plays an app restart. The world and the ad services are rebuilt but PlayerPrefs is left alone,
  // so AlwaysInitializeAdmob is still 1 and the request count stays at 1.
  World::Reset();
  AdServices::Reset();
  StartWithCountryService(server.url());
  EXPECT_EQ(server.requests, 1) << "AdMob has started once: no second check";
  EXPECT_TRUE(admob->isInitialized);
}

TEST_F(AdmobAdapterTest, AUsFirstStartRemembersItAndStartsWithoutAForm) {
  CountryServer server("US\r\n");
  StartWithCountryService(server.url());
  EXPECT_TRUE(Logged("Player is not in EEU region."));
  EXPECT_EQ(PlayerPrefs::GetInt(AddOns::PrefsKeys::IsNotEuorup, 0), 1);
  EXPECT_TRUE(admob->isInitialized);
  EXPECT_FALSE(Logged("Debug Consent=>Obtained"));
}

TEST_F(AdmobAdapterTest, AFailedCountryRequestLeavesAdMobOffButAppLovinStarts) {
  {
    // Status 500 with a body that is no country code. AppLovin must start all the same, because
    // its start does not depend on the answer.
    CountryServer server("oops", 500);
    StartWithCountryService(server.url());
    EXPECT_FALSE(admob->isInitialized) << "an HTTP error is a protocol error";
    EXPECT_TRUE(applovin->isInitialized);
  }
  World::Reset();
  AdServices::Reset();
  // Binding a real server and stopping it yields a port on which nobody listens any more, so the
  // connection itself fails.
  CountryServer gone("DE\n");
  const std::string url = gone.url();
  gone.Stop();
  StartWithCountryService(url);
  EXPECT_FALSE(admob->isInitialized) << "nobody answers: a connection error";
  EXPECT_TRUE(applovin->isInitialized);
  // Neither failure may set the flag, because a later start would then skip the country check
  // without ever having had an answer.
  EXPECT_EQ(PlayerPrefs::GetInt(AddOns::PrefsKeys::AlwaysInitializeAdmob, 0), 0);
}

TEST_F(AdmobAdapterTest, ACountryCodeCountsAsEuropeanOnlyWhenItMatchesExactly) {
  // The list reaches beyond the European Union's members: GB, XK, AL and UA count too.
  for (const char* code : {"DE", "GB", "XK", "AL", "UA"}) EXPECT_TRUE(AdNetworkAdmob::IsEuropeanCountry(code)) << code;
  // There is no trimming or case folding here: "de" and "DE " both fail, so callers must pass a
  // clean two-letter code in capitals.
  for (const char* code : {"US", "de", "DE ", "", "EU", "TR"}) EXPECT_FALSE(AdNetworkAdmob::IsEuropeanCountry(code)) << code;
}

TEST_F(AdmobAdapterTest, ConsentFailuresKeepAdMobOffForTheRun) {
  // Pairs a simulated consent fault with the exact line it must log. The first two get a prefix,
  // while the dismiss error is logged as it comes.
  struct Case {
    const char* consent;
    const char* logged;
  } cases[] = {
      {R"({"updateError": "offline"})", "consentError=>offline"},
      {R"({"formError": "no form"})", "formError=>no form"},
      {R"({"dismissError": "dismissed badly"})", "dismissed badly"},
  };
  for (const Case& c : cases) {
    // Clears the stored flags as well as the world, so no case can start AdMob on what an earlier
    // one remembered. The logs are emptied so that a match belongs to this case.
    World::Reset();
    PlayerPrefs::UseMemory();
    logs.clear();
    errors.clear();
    SetNetworks(R"({"initSeconds": 0.1})", R"({"initSeconds": 0.1})",
                std::string("\"consent\": ") + c.consent);
    settings->showConsentMsg = true;
    MakeManager();
    Run(1);
    // Hands the country straight to the adapter in place of a service's answer, which takes the
    // run directly to the consent step.
    admob->CheckIfInEEU("FR");
    Run(5);
    EXPECT_FALSE(admob->isInitialized) << c.consent;
    EXPECT_TRUE(Logged(c.logged)) << c.consent;
  }
}

TEST_F(AdmobAdapterTest, InterstitialIdsAreWalkedOnFailureAndStartOverAfterTheLast) {
  // AppLovin gets no fill, and i1 and i2 are set to fail, so only i3 can deliver. At 0.2 s a load,
  // the whole walk takes about 0.6 s of the 3 s run.
  SetNetworks(R"({"initSeconds": 0.1, "all": {"fill": 0}})",
              R"({"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}, "failingUnits": {"i1": 3, "i2": 3}})");
  settings->interstitialIds = {"i1", "i2", "i3"};
  StartAndLoad(3);
  EXPECT_EQ(RequestedUnits("interstitial"), (std::vector<std::string>{"i1", "i2", "i3"}));
  EXPECT_TRUE(admob->hasInterstitialLoaded());
  EXPECT_EQ(admob->interImp().adUnit, "i3");

  World::Reset();
  // The audit log is a file that World::Reset leaves in place. Without removing it, the first
  // walk's requests would be counted again below.
  std::filesystem::remove(dir_ / "ads.jsonl");
  SetNetworks(R"({"initSeconds": 0.1, "all": {"fill": 0}})",
              R"({"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}, "failingUnits": {"i1": 3, "i2": 3, "i3": 3}})");
  StartAndLoad(3);
  EXPECT_EQ(RequestedUnits("interstitial"), (std::vector<std::string>{"i1", "i2", "i3"}));
  // After the last id fails, the index returns to 0 and loading rests: 3 s would have been time
  // for far more than three requests.
  EXPECT_EQ(admob->interIndex(), 0);
  // The availability check finds nothing and also sets off a new walk. Three loads of 0.2 s fit in
  // the next second, which makes six requests.
  EXPECT_FALSE(admob->HasInterstitial(true));
  Run(1);
  EXPECT_EQ(RequestedUnits("interstitial"), (std::vector<std::string>{"i1", "i2", "i3", "i1", "i2", "i3"}));
}

TEST_F(AdmobAdapterTest, ElevenAppOpenFailuresRetryTenTimesThenWaitForAShowRequest) {
  // The app_open entry overrides "all" for that one format, so other AdMob ads still load.
  SetNetworks(R"({"initSeconds": 0.1, "all": {"fill": 0}})",
              R"({"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.1}, "app_open": {"fill": 0}})");
  settings->appOpenIds = {"o1", "o2"};
  settings->appOpenSdkType = AdSdkType::Admob;
  StartAndLoad(5);
  EXPECT_EQ(RequestedUnits("app_open").size(), 11u) << "the first load and ten retries";
  const auto units = RequestedUnits("app_open");
  EXPECT_EQ(units[0], "o1");
  EXPECT_EQ(units[1], "o2");
  EXPECT_EQ(units[2], "o1") << "the list is cycled";
  Run(5);
  EXPECT_EQ(RequestedUnits("app_open").size(), 11u) << "then it stops";
  // With no ad to show, the call logs that and begins a new round of one load and ten retries: 11
  // + 11 = 22.
  admob->ShowAppOpen();
  Run(5);
  EXPECT_TRUE(Logged("Admob: App open was null"));
  EXPECT_EQ(RequestedUnits("app_open").size(), 22u) << "a show request restarts the count";
}

TEST_F(AdmobAdapterTest, CollapsibleBannerShowsOnStartWithItsExtras) {
  // Nothing in this test calls ShowBanner: the collapsible banner has to appear by itself once it
  // has loaded.
  settings->useAdmobCollapsableBanner = true;
  settings->bannerAdSdkType = AdSdkType::Admob;
  StartAndLoad(3);
  EXPECT_TRUE(AdsManager::BannerIsVisible);
  EXPECT_TRUE(admob->bannerShown());
  EXPECT_TRUE(Logged("admob: CollapsBanner Ad Loaded"));
  // The request's extras can only be read from the simulator's own class. The assertion stops the
  // test before a failed cast is used.
  auto* sim = dynamic_cast<SimMobileAds*>(&AdServices::MobileAds());
  ASSERT_NE(sim, nullptr);
  const auto& extras = sim->lastBannerRequest().extras;
  EXPECT_EQ(extras.at("collapsible"), "bottom");
  const std::string id = extras.at("collapsible_request_id");
  // The id has the UUID text layout 8-4-4-4-12: 32 digits and 4 hyphens make 36 characters, with
  // hyphens at 8, 13, 18 and 23. The length is asserted first because the loop indexes into it.
  ASSERT_EQ(id.size(), 36u);
  for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
  EXPECT_EQ(Audited("admob", "banner", "show"), 1);
}

TEST_F(AdmobAdapterTest, TestAdsUseGooglesSampleUnits) {
  // The test units must replace the ids configured in SetUp, such as "inter-1", so the first
  // request of each format is compared.
  settings->testAds = true;
  StartAndLoad(3);
  EXPECT_EQ(RequestedUnits("interstitial").at(0), VL_Extensions::GetAdmobTestID(AdType::Interstitial));
  EXPECT_EQ(RequestedUnits("rewarded").at(0), VL_Extensions::GetAdmobTestID(AdType::Rewarded));
  EXPECT_EQ(RequestedUnits("app_open").at(0), VL_Extensions::GetAdmobTestID(AdType::AppOpen));
}

}  // namespace
}  // namespace ads_test
