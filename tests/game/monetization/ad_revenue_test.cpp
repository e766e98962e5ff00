// Revenue reports: Firebase "ad_impression" at once, then Adjust, the shared counters and
// ByteBrew's "adImpressionCompleted" after the adapter's analytics signal (the AdMob banner at
// once), with the records rewritten in place.
#include <gtest/gtest.h>

#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/ads/config/AdNetworkBase.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "game/monetization/analytics_fakes.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

using namespace VantorelMonetization;
using namespace VantorelMonetization::AdsManagement;
using EventsTracking::AdCallLocation;

namespace {

// A bare adapter with no ads to offer, enough to reach the inherited report methods. Its `network`
// decides which records Initialize builds.
class Adapter : public AdNetworkBase {
 public:
  void Initialize() override { CreateRevenueRecords(network); }
  bool HasInterstitial(bool) override { return false; }
  bool HasRewarded(bool) override { return false; }
  AdSdkType network = AdSdkType::Admob;
};

// Sends reports through a real AdNetworkBase into fakes of Firebase, Adjust and ByteBrew. Much of
// what the reports read is static, so SetUp gives it known values and TearDown clears it again.
class AdRevenueTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseMemory();
    // These two numbers come back in the ByteBrew events as level 4 and currencyBalanceCash 120.
    // They are stored before any adapter is made, because the records copy them on creation.
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("Coins", 120);
    // Firebase reports are skipped while this flag is false, so it is raised here for the tests
    // that expect an "ad_impression".
    FirebaseManager::IsInitialized = true;
    fakes.byteBrew->initialized = true;
    settings.debugLogs = true;
    VL_Extensions::SetAdsSettings(&settings);
    // Keeps error lines only, so a test can compare the whole list without other log output in it.
    Debug::SetSink([this](LogType t, const std::string& l) { if (t == LogType::Error) errors.push_back(l); }, true);
    // The total is static and set to zero by hand. The counts per type need no such line, since
    // creating an adapter's records resets them.
    AdNetworkBase::_adCount = 0;
    // Only three types have a place here. The others fall to None, which lets the format test tell
    // a real lookup from the redirection of the banner variants.
    AdNetworkBase::SetCallLocationLookup([](AdType t) {
      switch (t) {
        case AdType::Banner: return AdCallLocation::Banner;
        case AdType::Interstitial: return AdCallLocation::LevelEnd;
        case AdType::Rewarded: return AdCallLocation::ShopSkinBuy;
        default: return AdCallLocation::None;
      }
    });
  }
  // The settings pointer and the log sink both refer to this fixture object. They must be released
  // here, before the fixture is destroyed, or later code would reach into a dead object.
  void TearDown() override {
    AdNetworkBase::SetCallLocationLookup({});
    VL_Extensions::SetAdsSettings(nullptr);
    Debug::ResetSink();
    FirebaseManager::Reset();
    PlayerPrefs::UseMemory();
    EngineTest::TearDown();
  }
  // `network` has to be set before Initialize, which builds the records from it. Each call also
  // resets the shared per-type counts, so a test that compares those counts should make its
  // adapter first.
  Adapter* Make(AdSdkType network) {
    auto* a = GameObject::Create("ads")->AddComponent<Adapter>();
    a->network = network;
    a->Initialize();
    return a;
  }
  // Enough frames for the 1.5 s signal.
  void PastTheSignal() { Frames(100); }
  static std::string Text(const EventsTracking::EventParameters& p, const char* key) {
    return std::get<std::string>(*p.Find(key));
  }
  static std::int32_t Int(const EventsTracking::EventParameters& p, const char* key) {
    return std::get<std::int32_t>(*p.Find(key));
  }
  // Searches the event's parameters in order. A missing key throws, so the test fails there
  // instead of comparing some default. The result refers into the event and is valid only while
  // the fake keeps that event.
  static const AnalyticsValue& Bb(const FakeByteBrew::Event& e, const char* key) {
    for (const auto& [k, v] : e.params)
      if (k == key) return v;
    throw std::out_of_range(key);
  }
  AnalyticsFakes fakes;
  AdsSetting settings;
  std::vector<std::string> errors;
};

TEST_F(AdRevenueTest, AdmobInterstitialInEuroMicros) {
  Adapter* a = Make(AdSdkType::Admob);
  // AdMob gives the amount in millionths: 1234567 stands for 1.234567 euros. The expected
  // 1.2345670461654663 is that number rounded to a float and widened to double, so the exact
  // comparisons depend on the conversion passing through float.
  a->ReportRevenue_Admob({1234567, "EUR", 0}, {"unit-inter-1", AdType::Interstitial});
  // Firebase at once.
  ASSERT_EQ(fakes.firebase->EventNames(), std::vector<std::string>{"ad_impression"});
  const auto& p = fakes.firebase->events[0].params;
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "ad_platform")), "Admob");
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "ad_source")), "Simple Admob");
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "ad_unit_name")), "unit-inter-1");
  // The format joins the network and the ad type with an underscore; MAX reports send their own
  // format string unchanged instead.
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "ad_format")), "Admob_Interstitial");
  EXPECT_EQ(std::get<double>(*fakes.firebase->Param(0, "value")), 1.2345670461654663);
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "currency")), "EUR");
  // The rest waits for the signal.
  Frames(60);
  // Sixty frames are still short of the 1.5 s signal. Neither Adjust nor the shared counter may
  // have moved, although Firebase already has its event.
  EXPECT_TRUE(fakes.adjust->revenues.empty());
  EXPECT_EQ(AdNetworkBase::_adCount, 0);
  PastTheSignal();
  ASSERT_EQ(fakes.adjust->revenues.size(), 1u);
  const AdjustAdRevenue& r = fakes.adjust->revenues[0];
  EXPECT_EQ(r.source, "admob_sdk");
  EXPECT_EQ(*r.revenue, 1.2345670461654663);
  EXPECT_EQ(r.currency, "EUR");
  // Adjust and ByteBrew get the spelling with an underscore, while Firebase got "Simple Admob"
  // above.
  EXPECT_EQ(r.adRevenueNetwork, "Simple_Admob");
  EXPECT_EQ(AdNetworkBase::_adCount, 1);
  // Index 2 is the interstitial's slot: the array is indexed by the numeric value of AdType.
  EXPECT_EQ(AdNetworkBase::_adCountsPerType[2], 1);
  ASSERT_EQ(fakes.byteBrew->EventNames(), std::vector<std::string>{"adImpressionCompleted"});
  const auto& e = fakes.byteBrew->events[0];
  // The fake receives whole numbers as 64-bit values, although the adapter's dictionary holds them
  // as 32-bit ones. std::get must name the type exactly or it throws.
  EXPECT_EQ(std::get<std::int64_t>(Bb(e, "level")), 4);
  EXPECT_EQ(std::get<std::int64_t>(Bb(e, "currencyBalanceCash")), 120);
  EXPECT_EQ(std::get<double>(Bb(e, "revenue")), 1.2345670461654663);
  EXPECT_EQ(std::get<std::string>(Bb(e, "network")), "Simple_Admob");
  // The lookup gave LevelEnd; ByteBrew gets the name with a small first letter, as it does for the
  // ad type.
  EXPECT_EQ(std::get<std::string>(Bb(e, "location")), "levelEnd");
  EXPECT_EQ(std::get<std::int64_t>(Bb(e, "adCount")), 1);
  EXPECT_EQ(std::get<std::int64_t>(Bb(e, "adTypeCount")), 1);
  EXPECT_EQ(std::get<std::string>(Bb(e, "type")), "interstitial");
}

TEST_F(AdRevenueTest, AdmobStandardBannerDoesNotWaitAndReportsAsBanner) {
  Adapter* a = Make(AdSdkType::Admob);
  // Replaces the dictionary's network to show which record each service reads: Adjust still gets
  // "Simple_Admob" from its own record, while ByteBrew gets "kept". The banner path does not
  // rewrite this entry.
  a->perameterDictionary.Add("network", "kept");
  a->ReportRevenue_AdmobBanner({2500, "USD", 0}, {"unit-banner", AdType::Banner});
  // No frame has run since the report, so Adjust and ByteBrew must have been served inside the
  // call itself.
  ASSERT_EQ(fakes.adjust->revenues.size(), 1u);
  EXPECT_EQ(fakes.adjust->revenues[0].adRevenueNetwork, "Simple_Admob");
  ASSERT_EQ(fakes.byteBrew->events.size(), 1u);
  EXPECT_EQ(std::get<std::string>(Bb(fakes.byteBrew->events[0], "location")), "banner");
  EXPECT_EQ(std::get<std::string>(Bb(fakes.byteBrew->events[0], "type")), "banner");
  EXPECT_EQ(std::get<std::string>(Bb(fakes.byteBrew->events[0], "network")), "kept");
  EXPECT_EQ(std::get<std::int64_t>(Bb(fakes.byteBrew->events[0], "adTypeCount")), 1);
  EXPECT_EQ(AdNetworkBase::_adCount, 1);
}

TEST_F(AdRevenueTest, MaxFormatsMapToAdTypes) {
  struct Case {
    const char* format;
    AdType type;
    const char* location;
  } cases[] = {
      {"BANNER", AdType::Banner, "banner"},
      {"MREC", AdType::Mrec, "none"},
      {"INTER", AdType::Interstitial, "levelEnd"},
      {"REWARDED", AdType::Rewarded, "shopSkinBuy"},
      {"APPOPEN", AdType::AppOpen, "none"},
      {"native_ad", AdType::NativeAd, "none"},
      // No remembered place of their own: they report the banner's.
      {"collapsable_banner", AdType::CollapsableBanner, "banner"},
      {"LEADER", AdType::TabBanner, "banner"},
  };
  // One adapter serves all the cases. The total therefore climbs from 1 to 8, while each type's
  // own count ends at 1 because no type occurs twice.
  Adapter* a = Make(AdSdkType::Applovin);
  int n = 0;
  for (const auto& c : cases) {
    // Clearing makes this case's event the only one, at index 0. The Firebase and Adjust lists
    // keep growing and are read from their end after the loop.
    fakes.byteBrew->events.clear();
    a->ReportRevenue_Applovin("unit-x", {"unit-x", c.format, "Pangle", "", 0.004});
    PastTheSignal();
    ++n;
    ASSERT_EQ(fakes.byteBrew->events.size(), 1u) << c.format;
    const auto& e = fakes.byteBrew->events[0];
    EXPECT_EQ(std::get<std::string>(Bb(e, "type")), EventsTracking::FirstLetterSmall(c.type)) << c.format;
    EXPECT_EQ(std::get<std::string>(Bb(e, "location")), c.location) << c.format;
    EXPECT_EQ(std::get<std::string>(Bb(e, "network")), "Pangle");
    EXPECT_EQ(std::get<std::int64_t>(Bb(e, "adCount")), n);
    // A redirected location does not redirect the count: a collapsable or tab banner reports the
    // banner's place but is counted under its own type.
    EXPECT_EQ(AdNetworkBase::_adCountsPerType[static_cast<size_t>(c.type)], 1) << c.format;
  }
  EXPECT_TRUE(errors.empty());
  // The last entry belongs to the last case, LEADER, so the checks below are tied to the order of
  // the table.
  const AdjustAdRevenue& r = fakes.adjust->revenues.back();
  EXPECT_EQ(r.source, "applovin_max_sdk");
  EXPECT_EQ(r.currency, "USD");
  EXPECT_EQ(r.adRevenueNetwork, "Pangle");
  // Adjust's unit is the MAX format, an underscore and the unit id: "LEADER" and "unit-x" give
  // "LEADER_unit-x".
  EXPECT_EQ(r.adRevenueUnit, "LEADER_unit-x");
  // MAX revenue is already in whole currency units and stays a double throughout, so 0.004 comes
  // back exactly, without the float rounding of the AdMob path.
  EXPECT_EQ(*r.revenue, 0.004);
  const auto& f = fakes.firebase->events.back();
  EXPECT_EQ(f.name, "ad_impression");
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(fakes.firebase->events.size() - 1, "ad_platform")), "AppLovin");
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(fakes.firebase->events.size() - 1, "ad_source")), "Pangle");
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(fakes.firebase->events.size() - 1, "ad_format")), "LEADER");
}

TEST_F(AdRevenueTest, AnUnknownMaxFormatErrorsAfterTheAdjustReportAndCountsNothing) {
  Adapter* a = Make(AdSdkType::Applovin);
  a->ReportRevenue_Applovin("unit-y", {"unit-y", "NATIVE_BIG", "Mintegral", "", 0.01});
  // The format is translated only in the delayed part, so an unknown one raises no error at the
  // time of the report.
  EXPECT_TRUE(errors.empty());
  PastTheSignal();
  // Adjust takes the raw format string and is served before the translation to AdType. The failed
  // translation then stops the counting and the ByteBrew event.
  ASSERT_EQ(fakes.adjust->revenues.size(), 1u);
  EXPECT_EQ(fakes.adjust->revenues[0].adRevenueUnit, "NATIVE_BIG_unit-y");
  EXPECT_EQ(errors, std::vector<std::string>{
                        "Applovin Max Adformat: NATIVE_BIG wasn't converted to any given Custom AdType"});
  EXPECT_TRUE(fakes.byteBrew->events.empty());
  EXPECT_EQ(AdNetworkBase::_adCount, 0);
}

TEST_F(AdRevenueTest, RecordsAreReusedInPlaceAndFirebaseIsSkippedUntilReady) {
  // Firebase starts unready to show that its part is skipped while the Adjust report of the same
  // ad still goes out.
  FirebaseManager::IsInitialized = false;
  Adapter* a = Make(AdSdkType::Applovin);
  a->ReportRevenue_Applovin("u1", {"u1", "INTER", "Vungle", "", 0.02});
  PastTheSignal();
  EXPECT_TRUE(fakes.firebase->events.empty());
  ASSERT_EQ(fakes.adjust->revenues.size(), 1u);
  FirebaseManager::IsInitialized = true;
  // No event was recorded for the first ad, so index 0 below is this rewarded one.
  a->ReportRevenue_Applovin("u2", {"u2", "REWARDED", "Vungle", "", 0.03});
  // The Firebase record keeps its platform and currency from its creation.
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "currency")), "USD");
  EXPECT_EQ(std::get<std::string>(*fakes.firebase->Param(0, "ad_platform")), "AppLovin");
  PastTheSignal();
  // An AdMob report after a MAX one on the same adapter keeps the unit Adjust last got.
  a->ReportRevenue_Admob({1000000, "USD", 0}, {"u3", AdType::Rewarded});
  PastTheSignal();
  ASSERT_EQ(fakes.adjust->revenues.size(), 3u);
  // The AdMob path does not write the unit, so the reused Adjust record still holds "REWARDED_u2"
  // from the report before it.
  EXPECT_EQ(fakes.adjust->revenues[2].adRevenueUnit, "REWARDED_u2");
  // One million micros is exactly 1.0, which a float holds without rounding.
  EXPECT_EQ(*fakes.adjust->revenues[2].revenue, 1.0);
  // Slot 3 is Rewarded. The second MAX ad and the AdMob ad both count there, while the first MAX
  // ad was an interstitial.
  EXPECT_EQ(AdNetworkBase::_adCountsPerType[3], 2);
}

TEST_F(AdRevenueTest, AFollowUpIsDroppedWithItsAdapter) {
  Adapter* a = Make(AdSdkType::Admob);
  a->ReportRevenue_Admob({5000, "USD", 0}, {"u", AdType::AppOpen});
  // Destroying the adapter straight after the report leaves the delayed part queued with no owner.
  // Firebase has its event by then; Adjust and ByteBrew must get nothing.
  Object::Destroy(a->gameObject());
  PastTheSignal();
  EXPECT_EQ(fakes.firebase->events.size(), 1u);
  EXPECT_TRUE(fakes.adjust->revenues.empty());
  EXPECT_TRUE(fakes.byteBrew->events.empty());
}

TEST_F(AdRevenueTest, ConsentOperations) {
  // Consent is granted for the exact text "1" only. The empty string and "11" check that neither a
  // missing answer nor a longer text starting with 1 counts as consent.
  struct Case {
    const char* arg;
    FirebaseConsentStatus status;
  } cases[] = {{"1", FirebaseConsentStatus::Granted}, {"0", FirebaseConsentStatus::Denied},
               {"", FirebaseConsentStatus::Denied}, {"11", FirebaseConsentStatus::Denied}};
  for (const auto& c : cases) VL_Extensions::SendFirebaseConsentDetail(c.arg);
  // ASSERT guards the loop below, which reads four entries by index.
  ASSERT_EQ(fakes.firebase->consents.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(fakes.firebase->consents[i],
              (FirebaseConsent{{FirebaseConsentType::AnalyticsStorage, cases[i].status},
                               {FirebaseConsentType::AdStorage, cases[i].status}}))
        << cases[i].arg;

  VL_Extensions::UpdateAdjustConsentOptions("true", "1", "0");
  // The first argument passes through as text. The other two become "1" for "1" and "0" otherwise,
  // so "yes" is sent as a refusal of ad personalization.
  VL_Extensions::UpdateAdjustConsentOptions("false", "yes", "1");
  ASSERT_EQ(fakes.adjust->sharings.size(), 2u);
  const auto& s = fakes.adjust->sharings[0];
  // The report carries only the partner options; the general sharing switch stays unset, which is
  // different from sending false.
  EXPECT_FALSE(s.isEnabled.has_value());
  ASSERT_EQ(s.granularOptions.size(), 3u);
  EXPECT_EQ(s.granularOptions[0].partner, "google_dma");
  EXPECT_EQ(s.granularOptions[0].key + "=" + s.granularOptions[0].value, "eea=true");
  EXPECT_EQ(s.granularOptions[1].key + "=" + s.granularOptions[1].value, "ad_personalization=1");
  EXPECT_EQ(s.granularOptions[2].key + "=" + s.granularOptions[2].value, "ad_user_data=0");
  const auto& t = fakes.adjust->sharings[1];
  EXPECT_EQ(t.granularOptions[0].value, "false");
  EXPECT_EQ(t.granularOptions[1].value, "0");
  EXPECT_EQ(t.granularOptions[2].value, "1");
}

}  // namespace
