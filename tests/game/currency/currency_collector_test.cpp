/*
 * Checks how a payout is split into flying coins and credited to the saved cash. Each test loads a
 * small UI scene, calls Collect with an amount, runs frames while the coins fly and then reads the
 * balance back through Prefs. The units per coin come from a reducing factor that the collector
 * keeps between payouts, so the order of the Collect calls within a scene affects the result.
 */
#include <numeric>

#include "../ui/ui_test_support.h"
#include "game/addons/Prefs.h"

using AddOns::Prefs;

namespace {

class CurrencyTest : public UiFlowTest {
 protected:
  // Looked up afresh at each call, so a test that resets the world and loads again does not hold
  // on to the earlier scene's collector.
  CurrencyCollector& Collector() { return *CurrencyCollector::instance; }
};

TEST_F(CurrencyTest, UnitsPerCoinTableAndThePoolSizes) {
  struct Case {
    int count, coins, firstCredit, otherCredit;
  };
  // With 55 the factor is 2: 55 / 2 gives 27 coins, and the unit left over goes to the first, so 3
  // + 26 x 2 = 55.
  for (const Case c : {Case{20, 20, 1, 1}, Case{60, 30, 2, 2}, Case{120, 40, 3, 3}, Case{160, 40, 4, 4},
                       Case{200, 40, 5, 5}, Case{55, 27, 3, 2}}) {
    WriteUiGame(3, 0);
    Prefs::SetUserCash(0);
    LoadPlaying();
    std::vector<int> order;
    int completes = 0;
    Collector().onOneCurrencyMoved.Add([&](int before) { order.push_back(before); });
    Collector().onMovementComplete.Add([&] {
      ++completes;
      EXPECT_FALSE(Collector().moving());
    });
    Collector().Collect(c.count);
    EXPECT_EQ(Collector().spawnCount, c.coins);
    Frames(1);
    EXPECT_EQ(Collector().poolContainer->childCount(), c.coins);
    EXPECT_TRUE(Collector().moving());
    std::vector<int> credits;
    int last = 0;
    for (int i = 0; i < 200 && completes == 0; ++i) {
      Frames(1);
      // Coins that land in the same frame show up as one larger step, which is why the per-coin
      // amounts below are compared under a size check.
      if (Prefs::UserCash() != last) {
        credits.push_back(Prefs::UserCash() - last);
        last = Prefs::UserCash();
      }
    }
    EXPECT_EQ(completes, 1) << c.count;
    EXPECT_EQ(Prefs::UserCash(), c.count) << c.count;
    ASSERT_EQ(order.size(), static_cast<size_t>(c.coins));
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i));
    if (!credits.empty() && credits.size() == static_cast<size_t>(c.coins)) {  // one landing per frame
      EXPECT_EQ(credits.front(), c.firstCredit);
      EXPECT_EQ(credits.back(), c.otherCredit);
    }
    World::Reset();
  }
}

TEST_F(CurrencyTest, AboveTwoHundredKeepsTheFactorOfThePreviousPayout) {
  WriteUiGame(3, 0);
  LoadPlaying();
  Collector().Collect(250);
  EXPECT_EQ(Collector().spawnCount, 250);
  EXPECT_EQ(Collector().currencyReducingFactor, 0);
  World::Reset();
  WriteUiGame(3, 0);
  LoadPlaying();
  Collector().onMovementCompleteCalls.clear();  // stay in this scene
  Collector().Collect(200);
  Frames(200);
  Prefs::SetUserCash(0);
  Collector().Collect(250);
  // The 200 payout left a factor of 5, and 250 keeps it: 250 / 5 = 50 coins.
  EXPECT_EQ(Collector().spawnCount, 50);
  EXPECT_EQ(Collector().currencyReducingFactor, 5);
  Frames(200);
  EXPECT_EQ(Prefs::UserCash(), 250);
}

TEST_F(CurrencyTest, ShrinkingThePoolKeepsOnlyLiveCoinsAndABusyFlightIgnoresCollect) {
  WriteUiGame(3, 0);
  LoadPlaying();
  Collector().onMovementCompleteCalls.clear();
  Collector().Collect(200);  // 40 coins
  Frames(200);
  Collector().Collect(20);  // back to 20: the surplus goes at once
  EXPECT_EQ(Collector().poolContainer->childCount(), 20);
  EXPECT_EQ(Collector().units().size(), 20u);
  for (const CurrencyUnit& u : Collector().units()) EXPECT_TRUE(u.rt);
  Collector().Collect();  // already flying
  Frames(200);
  // 200 + 20; the Collect made in mid-flight adds nothing.
  EXPECT_EQ(Prefs::UserCash(), 220);
  for (const CurrencyUnit& u : Collector().units()) {
    EXPECT_FALSE(u.rt->gameObject()->activeSelf());
    EXPECT_TRUE(u.point1.x >= -530 && u.point1.x <= 530 && u.point1.y >= -280 && u.point1.y <= 450);
  }
}

}  // namespace
