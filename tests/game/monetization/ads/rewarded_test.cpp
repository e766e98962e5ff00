// The rewarded flow: the caller hears exactly once whether the reward was earned, whatever the
// network does.
#include "game/monetization/ads/ads_test_support.h"

namespace ads_test {
namespace {

using Loc = AdCallLocation;

// Counts the answers as well as keeping the last one, so a repeated answer is noticed. The
// callback holds this object's address, so the object must stay alive and in place until the last
// possible call.
struct Outcome {
  int calls = 0;
  bool earned = false;
  std::function<void(bool)> Callback() {
    return [this](bool e) {
      ++calls;
      earned = e;
    };
  }
};

class RewardedTest : public AdsTest {
 protected:
  // One rewarded ad served by `network` with this behaviour; the outcome once things settle.
  Outcome Play(const std::string& rewarded, AdSdkType network) {
    const std::string net = R"({"initSeconds": 0.1, "all": {"fill": 1, "loadSeconds": 0.2}, "rewarded": )" + rewarded + "}";
    const std::string none = R"({"initSeconds": 0.1, "all": {"fill": 0, "loadSeconds": 0.2}})";
    // The other network gets no fill, so it cannot step in and hide what the tested one does.
    if (network == AdSdkType::Admob)
      SetNetworks(none, net);
    else
      SetNetworks(net, none);
    settings->rewardedAdPriority = network;
    StartAndLoad(3);
    Outcome o;
    manager->PlayRewardedAd(Loc::LevelEnd, o.Callback());
    // Long enough for the cases in which the network never reports a close and the answer has to
    // come without it. It also lets late or repeated events arrive while the outcome is still
    // alive.
    Run(150);
    return o;
  }
};

// A grant earns the reward even if it comes twice, just after the close or without one. Without a
// grant the viewing time decides: a close at 10 s earns nothing, a close at 26 s does. An ad whose
// close is never reported earns nothing without a grant.
TEST_F(RewardedTest, EveryNetworkBehaviourGivesOneAnswer) {
  struct Case {
    const char* name;
    const char* rewarded;
    bool earned;
  } cases[] = {
      {"grant then close", R"({"showSeconds": 8, "grantAfter": 6})", true},
      {"closed at 10 s without a grant", R"({"showSeconds": 10, "grantAfter": -1})", false},
      {"closed at 26 s without a grant", R"({"showSeconds": 26, "grantAfter": -1})", true},
      {"closed early before the grant", R"({"showSeconds": 4, "grantAfter": 6})", false},
      {"grant arrives just after the close", R"({"showSeconds": 8, "grantAfter": 6, "fault": "grant_after_close"})", true},
      {"grant reported twice", R"({"showSeconds": 8, "grantAfter": 6, "fault": "double_grant"})", true},
      {"close reported twice", R"({"showSeconds": 8, "grantAfter": -1, "fault": "close_twice"})", false},
      {"never reports its close, no grant", R"({"showSeconds": 8, "grantAfter": -1, "fault": "no_close"})", false},
      {"grant but never a close", R"({"showSeconds": 8, "grantAfter": 6, "fault": "no_close"})", true},
      {"fails to present", R"({"fault": "fail_to_present"})", false},
  };
  for (AdSdkType network : {AdSdkType::Admob, AdSdkType::Applovin}) {
    for (const Case& c : cases) {
      // Removes the last manager before the next is made, since a second one alongside it would
      // destroy itself.
      World::Reset();
      const Outcome o = Play(c.rewarded, network);
      const char* net = network == AdSdkType::Admob ? "admob" : "applovin";
      EXPECT_EQ(o.calls, 1) << c.name << " on " << net;
      EXPECT_EQ(o.earned, c.earned) << c.name << " on " << net;
      // The flow must also leave nothing behind: a pending flag would refuse the next rewarded ad,
      // and a time scale other than 1 would leave the game at the wrong speed.
      EXPECT_FALSE(manager->rewardedPending()) << c.name << " on " << net;
      EXPECT_FLOAT_EQ(Time::timeScale, 1) << c.name << " on " << net;
    }
  }
}

TEST_F(RewardedTest, ASecondRequestWhileOneIsPendingIsRefusedAndNeverAnswered) {
  StartAndLoad(3);
  Outcome first, second;
  manager->PlayRewardedAd(Loc::LevelEnd, first.Callback());
  // No frame runs between the two requests, so the first must already be marked as pending when
  // its call returns. A refused caller hears nothing at all and must not wait for its callback.
  manager->PlayRewardedAd(Loc::ShopSkinBuy, second.Callback());
  EXPECT_TRUE(Logged("Already in a rewarded ad"));
  Run(20);
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(first.earned);
  EXPECT_EQ(second.calls, 0);
}

TEST_F(RewardedTest, NoAdOrNoInternetAnswersFalseAtOnceWithAToast) {
  SetNetworks(R"({"all": {"fill": 0}, "initSeconds": 0.1})", R"({"all": {"fill": 0}, "initSeconds": 0.1})");
  StartAndLoad(3);
  Outcome none;
  // There is no Run after the request: the answer has to come before PlayRewardedAd returns.
  manager->PlayRewardedAd(Loc::LevelEnd, none.Callback());
  EXPECT_EQ(none.calls, 1);
  EXPECT_FALSE(none.earned);
  EXPECT_EQ(toasts.back(), "Sorry, No Ad is available right now");
  // The networks still have no ads, yet the message changes, so the connection is checked before
  // ad availability.
  Platform::SetReachability(std::make_unique<DesktopReachability>(NetworkReachability::NotReachable));
  Outcome offline;
  manager->PlayRewardedAd(Loc::LevelEnd, offline.Callback());
  EXPECT_EQ(offline.calls, 1);
  EXPECT_FALSE(offline.earned);
  EXPECT_EQ(toasts.back(), "No Internet Connection!");
  EXPECT_FALSE(manager->rewardedPending());
}

// A rewarded ad also restarts the interstitial gap, so the player does not get an interstitial
// right after it.
TEST_F(RewardedTest, TheCloseRestartsTheGapAndPausesTheAdButton) {
  StartAndLoad(25);
  ASSERT_TRUE(manager->adsGapOver);
  Outcome o;
  manager->PlayRewardedAd(Loc::LevelEnd, o.Callback());
  EXPECT_FALSE(AdsManager::CanCheckAdButtonAdAvailability);
  // The flag drops as soon as the ad is requested and is back after 3.1 s, while the 5 s ad is
  // still on screen.
  Run(3.1);
  EXPECT_TRUE(AdsManager::CanCheckAdButtonAdAvailability);
  // By now 13.1 s have passed since the request. The ad closed after about 5 s, so the new 20 s
  // gap is only some 8 s old and still running.
  Run(10);
  EXPECT_EQ(o.calls, 1);
  EXPECT_FALSE(manager->adsGapOver);
}

}  // namespace
}  // namespace ads_test
