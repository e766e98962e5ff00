// The library's static helpers: memory size, the once-per-install app-open gate, the gated
// debug log and its toasts, the sample unit ids and the map's text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/monetization/VL_Extensions.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "platform/services/Platform.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

using namespace VantorelMonetization;
using AdsManagement::AdsSetting;

namespace {

// Checks the static helpers by what they return, store, log or show. The fixture swaps in
// in-memory preferences, a toast service that appends to toasts_ and a log sink that appends to
// lines_, and single tests swap in the memory size or reachability they need. All of this is
// static state shared with the rest of the process, so SetUp and TearDown bracket every test to
// keep one from leaking into the next.
class VLExtensionsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseMemory();
    savedHeadless_ = Application::headless;
    Application::headless = true;  // toasts become lines we can read
    // The toast service and the log sink hold lambdas that capture this fixture, so TearDown has
    // to drop both before the fixture is destroyed.
    Platform::SetToast(std::make_unique<DesktopToast>([this](const std::string& l) { toasts_.push_back(l); }));
    Debug::SetSink([this](LogType t, const std::string& l) { lines_.push_back({t, l}); }, true);
  }
  void TearDown() override {
    // The logging test hands over the address of a local AdsSetting, which is already gone when
    // TearDown runs; clearing the pointer keeps later log calls from reading it.
    VL_Extensions::SetAdsSettings(nullptr);
    Application::headless = savedHeadless_;
    Debug::ResetSink();
    Platform::ResetServices();
    PlayerPrefs::UseMemory();
    EngineTest::TearDown();
  }
  bool savedHeadless_ = false;
  std::vector<std::string> toasts_;
  std::vector<std::pair<LogType, std::string>> lines_;
};

TEST_F(VLExtensionsTest, RamSizeIsTenthsOfGigabytesRoundedUp) {
  // The expected value is mb / 1024, rounded up to a tenth: 1025 MB is 10.01 tenths and gives 1.1,
  // 3800 MB is 37.1 tenths and gives 3.8, while 1024 MB stays at 1.0.
  struct Case {
    int mb;
    float gb;
  } cases[] = {{1536, 1.5f}, {1024, 1.0f}, {1025, 1.1f}, {2048, 2.0f}, {2049, 2.1f},
               {3800, 3.8f}, {7821, 7.7f}, {512, 0.5f}, {0, 0.0f}};
  for (const auto& c : cases) {
    Platform::SetMemoryInfo(DesktopMemoryInfo::WithSize(c.mb));
    EXPECT_FLOAT_EQ(VL_Extensions::RamSize(), c.gb) << c.mb;
  }
}

TEST_F(VLExtensionsTest, ShowAppOpenAfterwardsIsFalseExactlyOncePerInstall) {
  // Asking changes the answer: the first call returns false and writes the key itself, so one
  // extra call anywhere uses up the single false.
  EXPECT_FALSE(VL_Extensions::ShowAppOpenAfterwards());
  EXPECT_TRUE(PlayerPrefs::HasKey("ShowAppOpenAfterwards"));
  EXPECT_EQ(PlayerPrefs::GetInt("ShowAppOpenAfterwards"), 1);
  EXPECT_TRUE(VL_Extensions::ShowAppOpenAfterwards());
  EXPECT_TRUE(VL_Extensions::ShowAppOpenAfterwards());
  // Any stored value counts: only presence matters.
  PlayerPrefs::SetInt("ShowAppOpenAfterwards", 0);
  EXPECT_TRUE(VL_Extensions::ShowAppOpenAfterwards());
}

TEST_F(VLExtensionsTest, InternetAvailableFollowsReachability) {
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::NotReachable));
  EXPECT_FALSE(VL_Extensions::InternetAvailable());
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaCarrierDataNetwork));
  EXPECT_TRUE(VL_Extensions::InternetAvailable());
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::ReachableViaLocalAreaNetwork));
  EXPECT_TRUE(VL_Extensions::InternetAvailable());
}

TEST_F(VLExtensionsTest, LogsOnlyWithDebugLogsAndToastsOnlyWhenAskedTo) {
  AdsSetting settings;
  // No configuration handed over: silent.
  VL_Extensions::LogDebug("a");
  VL_Extensions::LogError("b");
  EXPECT_TRUE(lines_.empty());

  VL_Extensions::SetAdsSettings(&settings);
  VL_Extensions::LogDebug("off");
  VL_Extensions::LogError("off");
  EXPECT_TRUE(lines_.empty());

  // The change takes effect without a second SetAdsSettings call because the helpers read the
  // caller's object through the pointer, so that object must outlive its use.
  settings.debugLogs = true;
  VL_Extensions::LogDebug("All SDKs Initialized");
  VL_Extensions::LogError("Already in a rewarded ad");
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], (std::pair<LogType, std::string>{LogType::Log, "All SDKs Initialized"}));
  EXPECT_EQ(lines_[1], (std::pair<LogType, std::string>{LogType::Error, "Already in a rewarded ad"}));
  EXPECT_TRUE(toasts_.empty());

  settings.showDebugOnToast = true;
  VL_Extensions::LogDebug("shown");
  VL_Extensions::LogError("errors are never toasts");
  ASSERT_EQ(toasts_.size(), 1u);
  EXPECT_NE(toasts_[0].find("shown"), std::string::npos);
}

TEST_F(VLExtensionsTest, SampleUnitIdsPerFormat) {
  struct Case {
    AdType type;
    const char* id;
  } cases[] = {
      {AdType::Banner, "ca-app-pub-3940256099942544/6300978111"},
      {AdType::Mrec, "ca-app-pub-3940256099942544/6300978111"},
      {AdType::Interstitial, "ca-app-pub-3940256099942544/1033173712"},
      {AdType::Rewarded, "ca-app-pub-3940256099942544/5224354917"},
      {AdType::AppOpen, "ca-app-pub-3940256099942544/3419835294"},
      {AdType::NativeAd, "ca-app-pub-3940256099942544/2247696110"},
      {AdType::CollapsableBanner, ""},
      {AdType::TabBanner, ""},
      {AdType::Undefined, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VL_Extensions::GetAdmobTestID(c.type), c.id) << EnumName(c.type);
}

TEST_F(VLExtensionsTest, TextForms) {
  EventsTracking::EventParameters map;
  EXPECT_EQ(VL_Extensions::DictionaryToString(map), "{}");
  // Add returns the map, which allows chaining, and the text keeps insertion order: sorted keys
  // would put network before revenue.
  map.Add("level", 3).Add("revenue", 0.25).Add("network", "Applovin");
  EXPECT_EQ(VL_Extensions::DictionaryToString(map), "{level : 3, revenue : 0.25, network : Applovin}");
  EXPECT_EQ(VL_Extensions::FirstLetterSmall("LevelEnd"), "levelEnd");
  EXPECT_EQ(VL_Extensions::FirstLetterCapital("win"), "Win");
  // Pins the number behind TabBanner, so adding or moving enum values ahead of it shows up here.
  EXPECT_EQ(VL_Extensions::EnumIndex(AdType::TabBanner), 7);
}

}  // namespace
