// What the analytics catalogue hands on: event names, parameter keys in order, value kinds and
// values, as written to the event log.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "events_test_support.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/events/ArgumentOutOfRange.h"
#include "game/monetization/events/EnumText.h"
#include "game/monetization/events/EventsTracker.h"

using namespace VantorelMonetization::EventsTracking;
namespace Keys = AddOns::PrefsKeys;
using json = nlohmann::ordered_json;

namespace {

// "level:i stageID:i levelType:s revenue:d" -> the keys in order with their kinds
// (i: 32-bit integer, d: double, s: text).
std::vector<std::pair<std::string, char>> ExpectedKeys(const std::string& text) {
  // Words are split on whitespace, and the last two characters of each are the colon and the kind
  // letter: "level:i" has 7 characters, so the key is its first 5, "level", and the kind is 'i'. A
  // word must therefore end in a colon and exactly one letter. Empty text gives an empty list,
  // which is how the bare events state that they carry no parameters.
  std::vector<std::pair<std::string, char>> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.emplace_back(word.substr(0, word.size() - 2), word.back());
  return out;
}

// The answer '?' matches no letter used in the key lists, so a boolean, null or nested value makes
// the kind comparison fail instead of passing unnoticed.
char KindOf(const json& v) {
  if (v.is_number_integer()) return 'i';
  if (v.is_number_float()) return 'd';
  if (v.is_string()) return 's';
  return '?';
}

// The order of the words is part of the expectation, since the test walks the logged parameters
// and this list side by side.
const char* kLevelKeys =
    "level:i stageID:i currencyBalanceCash:i playtimeTotal:i playTimeSession:i sessionCount:i "
    "levelType:s totalLevelsTypePlayed:i itemUsed:s itemUsedCOST:s endReason:s";
// All four values are text, the level number included: level 4 is logged as "4" here but as the
// integer 4 in the level events.
const char* kProgressionKeys = "ProgType:s Environment:s Stage:s LevelNumber:s";
const char* kImpressionKeys =
    "level:i currencyBalanceCash:i playtime:i revenue:d network:s location:s adCount:i "
    "adTypeCount:i type:s status:s";
// The balance key depends on the currency of the transaction, so its place is held by %BALANCE%
// until Transaction() fills it in. This text must not be given to ExpectedKeys() as it stands.
const char* kTransactionKeys =
    "currencySpentID:i currencySpentAmount:i currencyName:s offerID:s currencySource:s %BALANCE%:i "
    "level:i stageID:i Playtime:i transactionCount:i transactionStatus:s";
const char* kOfferKeys =
    "level:i stageID:i currencyBalanceCash:i playtime:i interactionSTATUS:s interactionCount:i "
    "offerCount:i offerID:s";

// Only the balance word changes, so the position of the key in the list and its :i suffix stay as
// written in the template. Transaction("CurrencyBalanceCash") gives "CurrencyBalanceCash:i"
// between currencySource and level.
std::string Transaction(const std::string& balanceKey) {
  std::string s = kTransactionKeys;
  // The 9 is the length of "%BALANCE%" with both percent signs; it has to change together with the
  // placeholder.
  s.replace(s.find("%BALANCE%"), 9, balanceKey);
  return s;
}

// One expected record of the log. The keys must be complete and in order, while the values may
// name just the entries that matter to the case; each entry named there must also be among the
// keys.
struct Line {
  std::string kind;
  std::string name;
  std::string keys;
  const char* values;  // a JSON object whose entries must all be present with these values
};

// The call gets a tracker made for this case alone, and the lines are the whole log expected after
// it, in the order written. An empty list means that the call must log nothing.
struct Case {
  const char* label;
  std::function<void(EventsTracker&)> call;
  std::vector<Line> lines;
};

class EventsCatalogueTest : public EventsLogTest {
 protected:
  // A tracker on a fresh install at stored level 4 with 50 coins, 2.5 s into the scene.
  EventsTracker* FreshTracker() {
    // The world goes first because a tracker stores its counters when it is destroyed. Were the
    // store emptied before that, the counts of the previous case would land in the new one.
    World::Reset();
    PlayerPrefs::UseMemory();
    ClearEvents();
    // The stored values are set before the tracker exists, as they would be on a device. Level 4
    // and 50 coins are what the cases expect as level and currencyBalanceCash.
    PlayerPrefs::SetInt(Keys::Level, 4);
    PlayerPrefs::SetInt(Keys::Coins, 50);
    // Just the music switch is stored. The settings case then expects music "off" but sounds and
    // haptics "on", so a switch without a stored value counts as on.
    PlayerPrefs::SetInt(Keys::MusicToggle, 0);
    auto* tracker = GameObject::Create("Tracker")->AddComponent<EventsTracker>();
    // Level 4 has two tokens on purpose: the win case expects "tok4", the first match in list
    // order, and no second Adjust record. Level 5 has none, which the case without a token relies
    // on.
    tracker->SetAdjustLevelTokenDatas({{3, "tok3"}, {4, "tok4"}, {4, "second4"}});
    // 150 frames last 2.5 s, so one frame is 1/60 s. The play clock ticks at the first frame and
    // then about every 61 frames, near frames 1, 62 and 123, which is why the cases expect a play
    // time of 3. The wait also takes the tracker past the two seconds that the settings event
    // needs.
    Frames(150);
    return tracker;
  }
};

// Each case runs one tracker call in a fresh world and compares the whole log with the expected
// records: first their number, then sink, kind and name, then the parameter keys with order and
// kind, and last the chosen values. A new event needs a row here with its full key list.
TEST_F(EventsCatalogueTest, EveryOperationSendsItsNameKeysKindsAndValues) {
  const std::vector<Case> cases = {
      {"level start",
       [](EventsTracker& t) { t.TrackLevelProgressionStatus(LevelProgStatusType::Start, 2, "none", "none", "main"); },
       {{"progression", "levelProgression", kProgressionKeys,
         R"({"ProgType":"Started","Environment":"main","Stage":"2","LevelNumber":"4"})"},
        {"event", "levelStart", kLevelKeys,
         R"({"level":4,"stageID":2,"currencyBalanceCash":50,"playtimeTotal":3,"playTimeSession":3,
             "sessionCount":1,"levelType":"main","totalLevelsTypePlayed":4,"itemUsed":"none",
             "itemUsedCOST":"none","endReason":"Start"})"}}},
      {"level win, with the first matching Adjust token",
       [](EventsTracker& t) { t.TrackLevelProgressionStatus(LevelProgStatusType::Win, 2, "none", "none", "main"); },
       {{"progression", "levelProgression", kProgressionKeys, R"({"ProgType":"Completed"})"},
        {"adjust", "adjustEvent", "token:s", R"({"token":"tok4"})"},
        {"event", "levelWin", kLevelKeys, R"({"endReason":"Win"})"}}},
      {"level failed",
       [](EventsTracker& t) { t.TrackLevelProgressionStatus(LevelProgStatusType::Failed, 2, "none", "none", "main"); },
       {{"progression", "levelProgression", kProgressionKeys, R"({"ProgType":"Failed"})"},
        {"event", "levelFailed", kLevelKeys, R"({"endReason":"Failed"})"}}},
      {"level quit: no progression record",
       [](EventsTracker& t) { t.TrackLevelProgressionStatus(LevelProgStatusType::Quit, 2, "x", "y", "main"); },
       {{"event", "levelQuit", kLevelKeys, R"({"itemUsed":"x","itemUsedCOST":"y","endReason":"Quit"})"}}},
      {"progression record alone",
       [](EventsTracker& t) { t.TrackLevelProgression(ByteBrewProgressionType::Completed, 7, 12, "main"); },
       {{"progression", "levelProgression", kProgressionKeys,
         R"({"ProgType":"Completed","Stage":"7","LevelNumber":"12"})"}}},
      {"Adjust for a level without a token",
       [](EventsTracker& t) { t.TrackAdjust_LevCompleteEvent(5); }, {}},
      {"tutorial step: the level argument, the step's index and small name",
       [](EventsTracker& t) { t.TrackTutorialStepStatus(3, TutorialStepType::LevelCompletePanelShown, 2); },
       {{"event", "tutorialInProgress", "level:i currencyBalanceCash:i playtime:i stageID:i stepID:i stepName:s",
         R"({"level":2,"currencyBalanceCash":50,"playtime":3,"stageID":3,"stepID":7,
             "stepName":"levelCompletePanelShown"})"}}},
      {"settings",
       [](EventsTracker& t) { t.TrackSettingChanges(6); },
       {{"event", "settingsChanged",
         "level:i currencyBalanceCash:i playtime:i stageID:i music:s sounds:s haptics:s",
         R"({"level":4,"stageID":6,"music":"off","sounds":"on","haptics":"on"})"}}},
      {"item bought with cash keeps its cost",
       [](EventsTracker& t) {
         // The cost argument 300 is logged unchanged because the source is a currency; compare the
         // next case, where the same 300 becomes 0. The enumeration constants are logged with a
         // small first letter, SkinPurchase as "skinPurchase".
         t.TrackGameItemPurchased(5, PurchasableGameItemType::SkinPurchase, "skin3", 1, 300, GameItemPurchaseSources::Cash);
       },
       {{"event", "itemPurchased",
         "level:i stageID:i currencyBalanceCash:i playtime:i itemType:s itemID:s itemLevel:i itemSystem:s itemCost:i",
         R"({"itemType":"skinPurchase","itemID":"skin3","itemLevel":1,"itemSystem":"cash","itemCost":300})"}}},
      {"item bought with a video costs 0",
       [](EventsTracker& t) {
         // The cost of 300 is passed in but must not be logged, as a video takes nothing from the
         // balance. The empty item id stays in the record as empty text; the key is not dropped.
         t.TrackGameItemPurchased(5, PurchasableGameItemType::CashMultiplier, "", 0, 300, GameItemPurchaseSources::RewardedAd);
       },
       {{"event", "itemPurchased",
         "level:i stageID:i currencyBalanceCash:i playtime:i itemType:s itemID:s itemLevel:i itemSystem:s itemCost:i",
         R"({"itemType":"cashMultiplier","itemID":"","itemSystem":"rewardedAd","itemCost":0})"}}},
      {"item unlocked",
       [](EventsTracker& t) {
         // The category goes to upgradeType and the item type to upgradeID, so the two
         // enumerations must not be swapped: Character gives "character" and RopePurchase gives
         // "ropePurchase".
         t.TrackItemUnlocking(5, PurchasableGameItemCategory::Character, PurchasableGameItemType::RopePurchase, 2, 100,
                              GameItemPurchaseSources::Diamonds);
       },
       {{"event", "itemUnlocked",
         "level:i stageID:i currencyBalanceCash:i playtime:i upgradeType:s upgradeID:s upgradeLevel:i "
         "upgradeSystem:s upgradeCost:i",
         R"({"upgradeType":"character","upgradeID":"ropePurchase","upgradeLevel":2,"upgradeSystem":"diamonds",
             "upgradeCost":100})"}}},
      {"item unlocked by a video costs 0",
       [](EventsTracker& t) {
         // The zero cost for a video holds for unlocking as well as for buying; here the argument
         // of 100 is replaced by 0.
         t.TrackItemUnlocking(5, PurchasableGameItemCategory::Weapon, PurchasableGameItemType::SkinPurchase, 2, 100,
                              GameItemPurchaseSources::RewardedAd);
       },
       {{"event", "itemUnlocked",
         "level:i stageID:i currencyBalanceCash:i playtime:i upgradeType:s upgradeID:s upgradeLevel:i "
         "upgradeSystem:s upgradeCost:i",
         R"({"upgradeType":"weapon","upgradeCost":0})"}}},
      {"spending",
       [](EventsTracker& t) {
         // The balance logged is the argument 400, not the 50 coins in the store, so the caller
         // passes the balance it wants reported. currencySpentID is the position of Cash in its
         // enumeration, after RewardedAd at 0. The count is 1 because the transaction itself is
         // counted before it is logged.
         t.TrackSpendingTransaction(GameItemPurchaseSources::Cash, 100, 400, PurchasableGameItemType::SkinPurchase, 5);
       },
       {{"event", "transactionSink", Transaction("CurrencyBalanceCash"),
         R"({"currencySpentID":1,"currencySpentAmount":100,"currencyName":"cash","offerID":"skinPurchase",
             "currencySource":"none","CurrencyBalanceCash":400,"level":4,"stageID":5,"transactionCount":1,
             "transactionStatus":"Sink"})"}}},
      {"earning from a video",
       [](EventsTracker& t) {
         // The currency shows up in two spellings: with a capital inside the key
         // CurrencyBalanceRewardedAd, and with a small letter as the value "rewardedAd". An
         // earning has no offer, so offerID is "undefined", while a spending has "none" as its
         // currencySource.
         t.TrackEarningTransaction(GameItemPurchaseSources::RewardedAd, 60, 110, GameEarningSource::CashMultiplier, 5);
       },
       {{"event", "transactionSource", Transaction("CurrencyBalanceRewardedAd"),
         R"({"currencySpentID":0,"currencyName":"rewardedAd","offerID":"undefined","currencySource":"cashMultiplier",
             "CurrencyBalanceRewardedAd":110,"transactionStatus":"Source"})"}}},
      {"ad shown: the type's name, not lowered",
       [](EventsTracker& t) { t.AdShown(AdType::Interstitial, AdCallLocation::LevelEnd, "unit-1", "applovin"); },
       {{"event", "adShown", "type:s location:s adUnitId:s network:s",
         R"({"type":"Interstitial","location":"levelEnd","adUnitId":"unit-1","network":"applovin"})"}}},
      {"completed impression with a unit id counts the ad first",
       [](EventsTracker& t) {
         // One call writes two records, adShown first, and the impression already includes the new
         // ad in both counts. The type is "Rewarded" in the first record and "rewarded" in the
         // second; the two spellings belong to different events and must both be kept.
         t.TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Rewarded, AdCallLocation::ShopSkinBuy,
                                   0.25, "admob", "unit-2");
       },
       {{"event", "adShown", "type:s location:s adUnitId:s network:s", R"({"type":"Rewarded"})"},
        {"event", "adImpressionComplete", kImpressionKeys,
         R"({"revenue":0.25,"network":"admob","location":"shopSkinBuy","adCount":1,"adTypeCount":1,
             "type":"rewarded","status":"complete"})"}}},
      {"completed impression without a unit id counts nothing",
       [](EventsTracker& t) {
         // An empty unit id leaves out the adShown record and the counting, yet the impression
         // itself is still logged with its revenue.
         t.TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Rewarded, AdCallLocation::Home, 1.0,
                                   "admob", "");
       },
       {{"event", "adImpressionComplete", kImpressionKeys, R"({"revenue":1.0,"adCount":0,"adTypeCount":0})"}}},
      {"a zero revenue is still a double",
       [](EventsTracker& t) {
         // The revenue has to be written as 0.0 and not as 0, since a plain 0 would be read back
         // as an integer and fail the 'd' kind. The unit id "u" also shows that a status other
         // than Complete does not count the ad, even with an id.
         t.TrackAdImpressionStatus(AdsImpressionStatusType::Load, AdType::Banner, AdCallLocation::Banner, 0.0, "max", "u");
       },
       {{"event", "adImpressionLoad", kImpressionKeys, R"({"revenue":0.0,"type":"banner","status":"load"})"}}},
      {"offer shown counts",
       [](EventsTracker& t) {
         // Showing an offer raises both interactionCount and offerCount before the record is
         // written, so the first one shown already reports 1 and 1.
         t.TrackOfferInteractionStatus(InteractionStatusType::Shown, PurchasableGameItemType::RopePurchase, 5);
       },
       {{"event", "offerInteractionShown", kOfferKeys,
         R"({"stageID":5,"interactionSTATUS":"shown","interactionCount":1,"offerCount":1,"offerID":"ropePurchase"})"}}},
      {"offer clicked does not count",
       [](EventsTracker& t) {
         // Both counts are 0 and not 1 because the tracker is new: the offer shown in the previous
         // case belongs to another tracker and another store.
         t.TrackOfferInteractionStatus(InteractionStatusType::Clicked, PurchasableGameItemType::RopePurchase, 5);
       },
       {{"event", "offerInteractionClicked", kOfferKeys,
         R"({"interactionSTATUS":"clicked","interactionCount":0,"offerCount":0})"}}},
      {"debugging event is bare",
       [](EventsTracker& t) { t.LogDebuggingEvent("rope lost"); },
       {{"event", "DebugEvent: rope lost", "", "{}"}}},
      {"bare event", [](EventsTracker& t) { t.TrackEvent("tutorialEnded"); }, {{"event", "tutorialEnded", "", "{}"}}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new tracker per case keeps the cases independent of their order; with a shared one, the
    // ad, offer and transaction counts would carry over from row to row.
    EventsTracker* tracker = FreshTracker();
    c.call(*tracker);
    // The log is read straight after the call with no frame in between, so a record must be in the
    // file by the time the tracker's method returns.
    const auto events = Events();
    // This has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists. Rows after the failing one are then not run.
    ASSERT_EQ(events.size(), c.lines.size());
    for (size_t i = 0; i < events.size(); ++i) {
      const json& e = events[i];
      const Line& want = c.lines[i];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(e["sink"], "catalogue");
      EXPECT_EQ(e["kind"], want.kind);
      EXPECT_EQ(e["name"], want.name);
      // Just the kind of the time stamp is checked, since its value depends on when the record is
      // written.
      EXPECT_TRUE(e["t"].is_number_float());
      const json& params = e["params"];
      ASSERT_TRUE(params.is_object());
      const auto keys = ExpectedKeys(want.keys);
      // Equal sizes make the index k valid in the loop below and also catch a parameter that the
      // catalogue adds without being listed here.
      ASSERT_EQ(params.size(), keys.size());
      size_t k = 0;
      // The JSON type used here keeps entries in the order they were parsed, so walking it
      // compares the order of the keys as well as their names. A sorting JSON type would hide a
      // change of order.
      for (auto it = params.begin(); it != params.end(); ++it, ++k) {
        EXPECT_EQ(it.key(), keys[k].first);
        EXPECT_EQ(KindOf(it.value()), keys[k].second) << it.key();
      }
      const json values = json::parse(want.values);
      // Numbers compare by value here, so 1 and 1.0 count as equal; the difference between integer
      // and double is caught by the kind check above.
      for (auto it = values.begin(); it != values.end(); ++it) EXPECT_EQ(params[it.key()], it.value()) << it.key();
    }
  }
}

// A rejected status must leave no trace: neither the progression record nor the event may be
// written before the exception is thrown.
TEST_F(EventsCatalogueTest, RetryAndUnknownStatusesAreRejectedAndSendNothing) {
  // Retry is a real constant that this method does not take, while 9 lies beyond the last one,
  // Retry at 4. Both must end in the same exception.
  for (auto status : {LevelProgStatusType::Retry, static_cast<LevelProgStatusType>(9)}) {
    EventsTracker* tracker = FreshTracker();
    // With a token for the stored level 4, an Adjust record would be possible, so the empty log
    // below also shows that none was sent.
    tracker->SetAdjustLevelTokenDatas({{4, "tok4"}});
    try {
      tracker->TrackLevelProgressionStatus(status, 2, "none", "none", "main");
      // Reached just when the call returns normally; the exception otherwise jumps past it to the
      // handler.
      ADD_FAILURE() << "accepted " << EnumName(status);
    } catch (const VantorelMonetization::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), "levelProgStatusType");
    }
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(tracker->sessionCount(), 1);
  }
}

TEST_F(EventsCatalogueTest, TransactionsCountOnFromTheStoredCount) {
  World::Reset();
  ClearEvents();
  // Stored before the tracker is created, so that the tracker finds 5 as the count of earlier runs
  // and numbers its first transaction 6.
  PlayerPrefs::SetInt(Keys::UserTransactionCountSoFar, 5);
  auto* tracker = GameObject::Create("Tracker")->AddComponent<EventsTracker>();
  tracker->TrackEarningTransaction(GameItemPurchaseSources::Cash, 20, 70, GameEarningSource::None, 1);
  tracker->TrackEarningTransaction(GameItemPurchaseSources::Cash, 20, 90, GameEarningSource::None, 1);
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["params"]["transactionCount"], 6);
  EXPECT_EQ(events[1]["params"]["transactionCount"], 7);
  // The balance comes from the argument of the second call, 90; the tracker does not add the
  // amounts up itself.
  EXPECT_EQ(events[1]["params"]["CurrencyBalanceCash"], 90);
  World::Reset();  // destroying the tracker stores its count
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::UserTransactionCountSoFar), 7);
}

// SetPrefs() changes where the tracker reads the balance and the level. Both the game's own key
// and the configured one hold a level, 4 and 9, so the result tells which was read.
TEST_F(EventsCatalogueTest, KeyNamesFromTheAdsConfigurationReplaceTheGameKeys) {
  World::Reset();
  ClearEvents();
  PlayerPrefs::SetInt(Keys::Level, 4);
  PlayerPrefs::SetInt("UserLevel", 9);
  PlayerPrefs::SetInt("Cash", 123);
  auto* tracker = GameObject::Create("Tracker")->AddComponent<EventsTracker>();
  // The first name is the key for the cash balance and the last one the key for the level; the
  // calls below check these two.
  tracker->SetPrefs("Cash", "S", "M", "H", "UserLevel");
  // The tutorial event takes its level from the argument, so it can prove just the balance key.
  // The unlock event below reads the level from the store and proves the other one.
  tracker->TrackTutorialStepStatus(1, TutorialStepType::None, 1);
  tracker->TrackItemUnlocking(1, PurchasableGameItemCategory::Character, PurchasableGameItemType::Undefined, 0, 0,
                              GameItemPurchaseSources::Cash);
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["params"]["currencyBalanceCash"], 123);
  EXPECT_EQ(events[1]["params"]["level"], 9);
}

}  // namespace
