// The ads configuration: every field from its file, defaults for missing fields, run-time
// changes that last for the run only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/Reflect.h"
#include "engine/scene/Loader.h"
#include "game/monetization/ads/config/AdsSetting.h"
#include "support/EngineFixture.h"

using namespace VantorelMonetization::AdsManagement;
using SDKType = VantorelMonetization::EventsTracking::EventsTracker::SDKType;

namespace {

// Each test writes its own file under the test's content folder and loads it by name. Loaded
// settings are kept for the run and handed out again by name, as the last test shows, so both ends
// of a test have to drop them.
class AdsSettingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A copy left over from an earlier test would otherwise be returned in place of the file this
    // test writes.
    AdsSetting::UnloadAll();
  }
  void TearDown() override {
    // The settings go before the engine fixture is taken down, the reverse of the order in SetUp.
    AdsSetting::UnloadAll();
    EngineTest::TearDown();
  }
};

// An empty object is a valid file: no field is required, and what is missing keeps the value the
// object was created with.
TEST_F(AdsSettingTest, EmptyFileGivesTheCreationDefaults) {
  Write("config/blank.json", "{}");
  const AdsSetting* s = AdsSetting::Load("blank");
  EXPECT_EQ(s->name, "blank");
  EXPECT_TRUE(s->bannerIds.empty());
  EXPECT_TRUE(s->maxSDKKey.empty());  // the key is authored data only
  EXPECT_EQ(s->admobBannerPos, AdmobAdPosition::Bottom);
  EXPECT_EQ(s->admobMrecPos, AdmobAdPosition::BottomLeft);
  EXPECT_EQ(s->applovinBannerPos, MaxBannerPosition::BottomCenter);
  EXPECT_EQ(s->applovinMrecPos, MaxAdViewPosition::BottomCenter);
  EXPECT_FLOAT_EQ(s->screenRectPointX, 0.5f);
  EXPECT_FLOAT_EQ(s->screenRectPointY, 1.0f);
  EXPECT_EQ(s->userCashPref, "UserCash");
  EXPECT_EQ(s->soundSettingsPref, "SoundToggle");
  EXPECT_EQ(s->musicSettingPref, "MusicToggle");
  EXPECT_EQ(s->hapticSettingPref, "HapticsToggle");
  EXPECT_EQ(s->userLevPref, "Level");
  EXPECT_EQ(s->interstitialGap, 0);
  // The four switches are joined with "or", so one of them being on fails the line, though the
  // message won't say which.
  EXPECT_FALSE(s->debugLogs || s->testAds || s->showConsentMsg || s->blockBanner);
  for (AdSdkType t : {s->bannerAdSdkType, s->mrecAdSdkType, s->interstitialAdPriority,
                      s->rewardedAdPriority, s->appOpenSdkType})
    EXPECT_EQ(t, AdSdkType::Applovin);
  EXPECT_EQ(s->eventsSdkType, SDKType::None);
  EXPECT_EQ(s->adLoadingIcon, nullptr);
}

TEST_F(AdsSettingTest, EveryFieldOfTheShippedFileIsKnownAndRead) {
  // The shipped file names every field, so none of them is silently left at its default.
  Application::contentPath = HW_DEFAULT_CONTENT_DIR;
  // The raw JSON is parsed here next to the real load, so the expectations below follow the
  // authored values and need no edit when, say, the gap is retuned.
  std::ifstream in(std::filesystem::path(HW_DEFAULT_CONTENT_DIR) / "config" / "ads_settings.json");
  const auto j = nlohmann::json::parse(in);
  const auto& fields = StructInfo<AdsSetting>().fields;
  // This direction finds a field the file lacks. The opposite mistake, a key the type lacks, makes
  // Load itself throw, as the bad-file test shows.
  for (const auto& f : fields) EXPECT_TRUE(j.contains(f->name)) << f->name;
  // The fixed count makes a new or removed field fail here until the number is changed on purpose.
  EXPECT_EQ(fields.size(), 50u);

  const AdsSetting* s = AdsSetting::Load();
  EXPECT_EQ(s->bannerIds.size(), j["bannerIds"].size());
  EXPECT_EQ(s->interstitialIds.size(), 3u);
  // The key is checked by shape only, its length and its alphabet, so a failure prints a number
  // and not the key.
  EXPECT_EQ(s->maxSDKKey.size(), 86u);
  EXPECT_EQ(s->maxSDKKey.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
            std::string::npos);
  EXPECT_EQ(s->interstitialGap, j["interstitialGap"].get<int>());
  // The shipped file stores this enum as a number, hence the comparison as int; names are covered
  // by the next test.
  EXPECT_EQ(static_cast<int>(s->eventsSdkType), j["eventsSdkType"].get<int>());
  EXPECT_EQ(s->userCashPref, "Coins");  // the game's own cash key
  // A fatal check, because the next line reads element 0.
  ASSERT_FALSE(s->adjustLevelTokenDatas.empty());
  EXPECT_EQ(s->adjustLevelTokenDatas[0].levelNumber, j["adjustLevelTokenDatas"][0]["levelNumber"].get<int>());
}

TEST_F(AdsSettingTest, NamedValuesAndNumbersBothRead) {
  // One priority is given by name and the other as 1, and both must come out as Admob. The nested
  // token entry shows that arrays of structs are read too.
  Write("config/named.json", R"({"interstitialAdPriority": "Admob", "rewardedAdPriority": 1,
    "admobBannerSize": "Half", "debugGeography": "EEA", "eventsSdkType": "GoogleAnalytics",
    "admobMrecPos": "Center", "applovinMrecPos": "TopRight", "interstitialGap": 12,
    "adjustLevelTokenDatas": [{"levelNumber": 4, "token": "abc123"}]})");
  const AdsSetting* s = AdsSetting::Load("named");
  EXPECT_EQ(s->interstitialAdPriority, AdSdkType::Admob);
  EXPECT_EQ(s->rewardedAdPriority, AdSdkType::Admob);
  EXPECT_EQ(s->admobBannerSize, BannerWidth::Half);
  EXPECT_EQ(s->debugGeography, ConsentDebugGeography::EEA);
  EXPECT_EQ(s->eventsSdkType, SDKType::GoogleAnalytics);
  EXPECT_EQ(s->admobMrecPos, AdmobAdPosition::Center);
  EXPECT_EQ(s->applovinMrecPos, MaxAdViewPosition::TopRight);
  EXPECT_EQ(s->interstitialGap, 12);
  ASSERT_EQ(s->adjustLevelTokenDatas.size(), 1u);
  EXPECT_EQ(s->adjustLevelTokenDatas[0].token, "abc123");
}

TEST_F(AdsSettingTest, BadFilesFailWithOneLineNamingThePlace) {
  // Each case breaks one rule: a key that doesn't exist, an enum name that doesn't exist, a number
  // where a boolean belongs, a string where an array belongs. The misspelt key in the first case
  // is intended.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"interstitalGap": 5})", "unknown field \"interstitalGap\""},
      {R"({"bannerAdSdkType": "Unity"})", "unknown constant \"Unity\""},
      {R"({"debugLogs": 1})", "expected a boolean"},
      {R"({"bannerIds": "one"})", "expected an array"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Every case gets its own file, bad0 to bad3, so no load can be answered from an earlier one
    // and the message can be checked for the right file name.
    const std::string name = "bad" + std::to_string(n++);
    Write("config/" + name + ".json", c.text);
    try {
      AdsSetting::Load(name);
      // Reached only if Load accepted the bad text without throwing.
      ADD_FAILURE() << c.text;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(name + ".json"), std::string::npos) << e.what();
    }
  }
  // A name that climbs out of the config folder and a name without a file both have to end in
  // LoadError, not in a null or a default object.
  EXPECT_THROW(AdsSetting::Load("../secrets"), LoadError);
  EXPECT_THROW(AdsSetting::Load("missing"), LoadError);
}

TEST_F(AdsSettingTest, RunTimeChangesLastForTheRunAndAreNeverWrittenBack) {
  // Rewarded is authored as Admob and the other four as Applovin, so after the reload a wrongly
  // kept override would show in the banner priority. The file leaves out admobMrecPos on purpose.
  const std::string text = R"({"bannerAdSdkType": "Applovin", "mrecAdSdkType": "Applovin",
    "interstitialAdPriority": "Applovin", "rewardedAdPriority": "Admob", "appOpenSdkType": "Applovin",
    "interstitialGap": 5})";
  Write("config/run.json", text);
  AdsSetting* s = AdsSetting::Load("run");
  s->OverrideAllPrioritiesTo(AdSdkType::Admob);
  s->interstitialGap = 10;
  s->admobMrecPos = AdmobAdPosition::Top;
  // The same run sees the changed copy.
  const AdsSetting* again = AdsSetting::Load("run");
  // The same pointer, not an equal copy: code that loads the settings later sees the changes made
  // through s.
  EXPECT_EQ(again, s);
  for (AdSdkType t : {again->bannerAdSdkType, again->mrecAdSdkType, again->interstitialAdPriority,
                      again->rewardedAdPriority, again->appOpenSdkType})
    EXPECT_EQ(t, AdSdkType::Admob);
  // The file is untouched and the next start reads the authored values.
  std::ifstream in(dir_ / "config" / "run.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  // Dropping the loaded copies stands for the end of the run. The next Load goes back to the file,
  // so the gap is 5 again and not 10.
  AdsSetting::UnloadAll();
  const AdsSetting* next = AdsSetting::Load("run");
  EXPECT_EQ(next->bannerAdSdkType, AdSdkType::Applovin);
  EXPECT_EQ(next->rewardedAdPriority, AdSdkType::Admob);
  EXPECT_EQ(next->interstitialGap, 5);
  // The file doesn't name this field, so it returns to its creation default and not to the Top set
  // above.
  EXPECT_EQ(next->admobMrecPos, AdmobAdPosition::BottomLeft);
}

}  // namespace
