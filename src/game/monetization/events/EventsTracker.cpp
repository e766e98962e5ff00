/*
 * Turns gameplay, ad, purchase and settings calls into named events with ordered parameters,
 * appends them to a local log and forwards them to the analytics services selected by bit flags.
 * Awake claims the single instance and loads stored counters; Start launches a coroutine that
 * waits for the network and both services before setting user properties. The Track methods read
 * level and cash through the keys given to SetPrefs, add in-memory counters, and mostly finish in
 * TrackEvent. Session, play time and transaction counts are saved on pause and destruction, while
 * ad and offer counts live only in memory.
 */
#include "game/monetization/events/EventsTracker.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/ArgumentOutOfRange.h"
#include "game/monetization/events/EnumText.h"
#include "game/monetization/events/EventLog.h"
#include "game/monetization/events/ServiceParams.h"
#include "platform/services/Platform.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/store/PlayerPrefs.h"
#include "game/addons/SingleInstance.h"

namespace VantorelMonetization::EventsTracking {

namespace Keys = AddOns::PrefsKeys;
using AdsManagement::FirebaseManager;

namespace {

// Today at midnight, local time, in the common date-time text form ("12/24/2026 12:00:00 AM").
std::string TodayAtMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 become 12 and 2026. Month and day
  // are not padded: 5 March 2026 gives "3/5/2026 12:00:00 AM". The time part is fixed text.
  std::snprintf(text, sizeof text, "%d/%d/%04d 12:00:00 AM", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

}  // namespace

void EventsTracker::Awake() {
  // One tracker per run: the session count grows once per creation, so it must outlive the
  // scene reloads of every attempt.
  if (!AddOns::ClaimInstance(Instance, this, AddOns::InstanceLifetime::RunWithRoot)) return;
  _sessionPlayTime = 0;
  // The increment is in memory only; the store sees the new count when SaveCounters next runs.
  _sessionCount = PlayerPrefs::GetInt(Keys::SessionCount, 0) + 1;
  _totalPlayTime = PlayerPrefs::GetInt(Keys::TotalPlayTime, 0);
  _userTransactionCountSoFar = PlayerPrefs::GetInt(Keys::UserTransactionCountSoFar, 0);
  // One slot per listed constant, addressed by EnumIndex rather than by the constant's numeric
  // value, so enumerations with gaps still fit.
  _adCountsPerType.assign(EnumCount<AdType>(), 0);
  _purchasableOfferShownCounts.assign(EnumCount<PurchasableGameItemType>(), 0);
  // Set only after the claim succeeded and the stored values were read. Update and SaveCounters
  // test it, which keeps a rejected duplicate from writing its own unloaded counters over the real
  // ones when it is destroyed.
  _countersLoaded = true;
}

void EventsTracker::Start() {
  // A duplicate that lost the claim in Awake can still receive Start, and must not initialize the
  // service or send the user properties a second time.
  if (Instance.get() != this) return;
  AnalyticsServices::ByteBrew().InitializeByteBrew();
  StartCoroutine(StartRoutine());
}

IEnumerator EventsTracker::StartRoutine() {
  // The three waits run in sequence and use real time, so a game paused through its time scale
  // does not stall them. Both services are awaited whichever flags are set, so one that never
  // becomes ready holds back the user properties for both.
  while (Platform::internetReachability() == NetworkReachability::NotReachable)
    co_await WaitForSecondsRealtime(1.0f);
  while (!FirebaseManager::IsInitialized) co_await WaitForSecondsRealtime(0.5f);
  while (!AnalyticsServices::ByteBrew().IsInitialized()) co_await WaitForSecondsRealtime(0.5f);
  // The stored flag makes this a once-per-install step. The date is that of the first run to get
  // past the waits above, so a first launch spent offline moves it to a later day.
  if (!PlayerPrefs::HasKey(Keys::FirstTime_VL_EventsTrackerRun)) {
    PlayerPrefs::SetInt(Keys::FirstTime_VL_EventsTrackerRun, 1);
    SetUserProperty("InstallDate", TodayAtMidnight());
  }
  SetUserProperty("Network", InstallSource());
  SetUserProperty("Sessions", std::to_string(_sessionCount));
}

void EventsTracker::Update() {
  if (!_countersLoaded) return;
  // The tick frame does not count down, so one second takes 1 s plus one frame.
  if (_oneSecondTimer <= 0) {
    ++_sessionPlayTime;
    ++_totalPlayTime;
    _oneSecondTimer = 1.0f;
  } else {
    _oneSecondTimer -= Time::deltaTime;
  }
}

void EventsTracker::OnApplicationPause(bool paused) {
  // Mobile systems may kill a paused app without destroying its objects, so pausing can be the
  // last chance to save. Resuming writes nothing.
  if (paused) SaveCounters();
}

void EventsTracker::OnDestroy() { SaveCounters(); }

void EventsTracker::SaveCounters() const {
  if (!_countersLoaded) return;
  // These are absolute values, not increments, so saving repeatedly in one session is harmless: a
  // session loaded as 7 stays 8 however often it pauses.
  PlayerPrefs::SetInt(Keys::SessionCount, _sessionCount);
  PlayerPrefs::SetInt(Keys::TotalPlayTime, _totalPlayTime);
  PlayerPrefs::SetInt(Keys::UserTransactionCountSoFar, _userTransactionCountSoFar);
}

void EventsTracker::SetSettings(SDKType eventsSdkType, bool showLogsOnEditor, bool showLogsOnDevice,
                                bool showLogsOnAndroidToast) {
  _sdkType = eventsSdkType;
  _showLogsOnEditor = showLogsOnEditor;
  _showLogsOnDevice = showLogsOnDevice;
  _showLogsOnAndroidToast = showLogsOnAndroidToast;
}

bool EventsTracker::LogOnByteBrew() const {
  // SDKType is used as a bit mask, so a value may select one service, both or neither. An equality
  // test would fail for a combined value.
  return (static_cast<std::int32_t>(_sdkType) & static_cast<std::int32_t>(SDKType::ByteBrew)) != 0;
}

bool EventsTracker::LogOnGoogleAnalytics() const {
  return (static_cast<std::int32_t>(_sdkType) & static_cast<std::int32_t>(SDKType::GoogleAnalytics)) != 0;
}

void EventsTracker::SetUserProperty(std::string_view key, std::string_view value) {
  // No readiness test is made here, unlike in TrackEvent. StartRoutine calls this only after its
  // waits have ended.
  if (LogOnByteBrew()) AnalyticsServices::ByteBrew().SetCustomUserDataAttribute(std::string(key), std::string(value));
  if (LogOnGoogleAnalytics()) AnalyticsServices::Firebase().SetUserProperty(std::string(key), std::string(value));
}

std::vector<FirebaseParameter> EventsTracker::ConvertToFirebaseParameters(const EventParameters& parameters) {
  std::vector<FirebaseParameter> out;
  for (auto& [key, value] : ToServiceParams(parameters)) out.push_back({key, value});
  return out;
}

std::string EventsTracker::InstallSource() const {
  return PlayerPrefs::GetString(Keys::InstallSource, "undefined");
}

void EventsTracker::SetPrefs(std::string_view userCashPref, std::string_view soundSettingsPref,
                             std::string_view musicSettingPref, std::string_view hapticSettingPref,
                             std::string_view userLevPref) {
  // These are the names of settings keys, not the settings themselves. Level, Cash and
  // TrackSettingChanges look the values up at each call, so SetPrefs must come before events that
  // report them.
  _userCashPref = userCashPref;
  _soundSettingsPref = soundSettingsPref;
  _musicSettingPref = musicSettingPref;
  _hapticSettingPref = hapticSettingPref;
  _userLevPref = userLevPref;
}

void EventsTracker::SetAdjustLevelTokenDatas(std::vector<AdsManagement::AdjustLevelTokenData> tokens) {
  _adjustLevelTokenDatas = std::move(tokens);
}

// Read from the store on each call, so an event reports the level saved at that moment. A key with
// no stored value gives 0.
std::int32_t EventsTracker::Level() const { return PlayerPrefs::GetInt(_userLevPref, 0); }
std::int32_t EventsTracker::Cash() const { return PlayerPrefs::GetInt(_userCashPref, 0); }

EventParameters EventsTracker::StageParams(std::int32_t stageId) const {
  EventParameters p;
  // Insertion order is kept in the log, and callers append their own fields after these four.
  // Adding one of these keys again would replace its value in place instead of appending a second
  // entry.
  p.Add("level", Level())
      .Add("stageID", stageId)
      .Add("currencyBalanceCash", Cash())
      .Add("playtime", _totalPlayTime);
  return p;
}

std::int32_t EventsTracker::adCountOf(AdType adType) const {
  // EnumIndex gives -1 for a value outside the listed constants, and the vector may still be empty
  // before Awake has sized it. Both cases report 0 instead of indexing out of bounds.
  int i = EnumIndex(adType);
  return i >= 0 && i < static_cast<int>(_adCountsPerType.size()) ? _adCountsPerType[i] : 0;
}

std::int32_t EventsTracker::offerShownCountOf(PurchasableGameItemType offerType) const {
  int i = EnumIndex(offerType);
  return i >= 0 && i < static_cast<int>(_purchasableOfferShownCounts.size())
             ? _purchasableOfferShownCounts[i]
             : 0;
}

void EventsTracker::ShowEventLog(const std::string& name) const {
  // Names only: parameters can carry ad-unit ids, which stay off the console.
  if (_showLogsOnDevice) Debug::Log("EventsTracker: " + name);
  if (_showLogsOnAndroidToast) Platform::ShowToast("Event: " + name);
}

void EventsTracker::TrackEvent(std::string_view eventName) {
  // The local record comes first and depends on neither flags nor readiness. An event raised while
  // a service is still starting is therefore in the file but is not queued for that service.
  EventLog::Append("event", eventName, nullptr);
  const std::string name(eventName);
  ShowEventLog(name);
  if (LogOnByteBrew() && AnalyticsServices::ByteBrew().IsInitialized())
    AnalyticsServices::ByteBrew().NewCustomEvent(name, nullptr);
  if (LogOnGoogleAnalytics() && FirebaseManager::IsInitialized)
    AnalyticsServices::Firebase().LogEvent(name, nullptr);
}

void EventsTracker::TrackEvent(std::string_view eventName, const EventParameters& parameters) {
  EventLog::Append("event", eventName, &parameters);
  const std::string name(eventName);
  ShowEventLog(name);
  if (LogOnByteBrew() && AnalyticsServices::ByteBrew().IsInitialized()) {
    // The converted parameters are a named local because the service receives their address, which
    // has to stay valid through the call.
    const AnalyticsParams params = ToServiceParams(parameters);
    AnalyticsServices::ByteBrew().NewCustomEvent(name, &params);
  }
  if (LogOnGoogleAnalytics() && FirebaseManager::IsInitialized) {
    const auto params = ConvertToFirebaseParameters(parameters);
    AnalyticsServices::Firebase().LogEvent(name, &params);
  }
}

void EventsTracker::TrackLevelProgressionStatus(LevelProgStatusType levelProgStatusType,
                                                std::int32_t stage, std::string_view itemUsed,
                                                std::string_view itemUsedCost,
                                                std::string_view environment) {
  // Read once, so the progression record, the token lookup and the level event agree. Since this
  // is the stored level, a caller that also saves the next level on a win must report the win
  // first to have the finished level counted.
  const std::int32_t level = Level();
  switch (levelProgStatusType) {
    case LevelProgStatusType::Start:
      TrackLevelProgression(ByteBrewProgressionType::Started, stage, level, environment);
      break;
    case LevelProgStatusType::Win:
      TrackLevelProgression(ByteBrewProgressionType::Completed, stage, level, environment);
      // Only a win looks for a level token. With a matching token, the log receives the
      // progression record, then the adjust record, then the level event.
      TrackAdjust_LevCompleteEvent(level);
      break;
    case LevelProgStatusType::Failed:
      TrackLevelProgression(ByteBrewProgressionType::Failed, stage, level, environment);
      break;
    // Quitting has no progression record; only the level event below is sent.
    case LevelProgStatusType::Quit:
      break;
    default:
      // Thrown before any record is written, so an unaccepted status leaves no partial trace in
      // the log or the services.
      throw ArgumentOutOfRangeException("levelProgStatusType", EnumName(levelProgStatusType));
  }
  EventParameters p;
  p.Add("level", level)
      .Add("stageID", stage)
      .Add("currencyBalanceCash", Cash())
      .Add("playtimeTotal", _totalPlayTime)
      .Add("playTimeSession", _sessionPlayTime)
      .Add("sessionCount", _sessionCount)
      .Add("levelType", environment)
      .Add("totalLevelsTypePlayed", level)
      .Add("itemUsed", itemUsed)
      .Add("itemUsedCOST", itemUsedCost)
      .Add("endReason", EnumName(levelProgStatusType));
  // The event name is built from the constant's name, so a constant called Win yields "levelWin".
  // Renaming a constant changes the event name the services receive.
  TrackEvent("level" + FirstLetterCapital(levelProgStatusType), p);
}

void EventsTracker::TrackLevelProgression(ByteBrewProgressionType byteBrewProgressionType,
                                          std::int32_t stage, std::int32_t levNum,
                                          std::string_view environment) {
  EventParameters p;
  // Stage and level number are sent as text here, whereas the level event carries them as
  // integers; level 12 is "12" in this record and 12 in that one.
  p.Add("ProgType", EnumName(byteBrewProgressionType))
      .Add("Environment", environment)
      .Add("Stage", std::to_string(stage))
      .Add("LevelNumber", std::to_string(levNum));
  EventLog::Append("progression", "levelProgression", &p);
  // Neither service's readiness is checked here.
  if (LogOnByteBrew())
    AnalyticsServices::ByteBrew().NewProgressionEvent(
        static_cast<ByteBrewProgressionTypes>(byteBrewProgressionType), std::string(environment),
        std::to_string(stage), std::to_string(levNum));
  if (LogOnGoogleAnalytics()) {
    const auto params = ConvertToFirebaseParameters(p);
    AnalyticsServices::Firebase().LogEvent("levelProgression", &params);
  }
}

void EventsTracker::TrackAdjust_LevCompleteEvent(std::int32_t levelNumber) {
  for (const auto& entry : _adjustLevelTokenDatas) {
    // The first entry for the level wins and ends the search, so at most one token is sent per win
    // even if the list repeats a level. A level without an entry sends nothing.
    if (entry.levelNumber != levelNumber) continue;
    EventParameters p;
    p.Add("token", entry.token);
    EventLog::Append("adjust", "adjustEvent", &p);
    AnalyticsServices::Adjust().TrackEvent(entry.token);
    return;
  }
}

void EventsTracker::TrackTutorialStepStatus(std::int32_t stageID, TutorialStepType tutorialStepType,
                                            std::int32_t level) {
  EventParameters p;
  // The level comes from the caller here, not from the stored value that the other gameplay events
  // use.
  p.Add("level", level)
      .Add("currencyBalanceCash", Cash())
      .Add("playtime", _totalPlayTime)
      .Add("stageID", stageID)
      .Add("stepID", EnumIndex(tutorialStepType))
      .Add("stepName", FirstLetterSmall(tutorialStepType));
  TrackEvent("tutorialInProgress", p);
}

void EventsTracker::TrackSettingChanges(std::int32_t stageId) {
  // Calls in the first two seconds after a scene load end here and leave no log line either.
  if (Time::timeSinceLevelLoad < 2.0f) return;
  auto onOff = [](const std::string& key) {
    // A setting that was never stored counts as 1 and reports "on". Any stored value other than 1
    // reports "off".
    return std::string(PlayerPrefs::GetInt(key, 1) == 1 ? "on" : "off");
  };
  EventParameters p;
  p.Add("level", Level())
      .Add("currencyBalanceCash", Cash())
      .Add("playtime", _totalPlayTime)
      .Add("stageID", stageId)
      .Add("music", onOff(_musicSettingPref))
      .Add("sounds", onOff(_soundSettingsPref))
      .Add("haptics", onOff(_hapticSettingPref));
  TrackEvent("settingsChanged", p);
}

void EventsTracker::TrackGameItemPurchased(std::int32_t stageID,
                                           PurchasableGameItemType purchasableGameItemType,
                                           std::string_view itemName, std::int32_t itemLevel,
                                           std::int32_t itemCost,
                                           GameItemPurchaseSources gameItemPurchaseSources) {
  EventParameters p = StageParams(stageID);
  p.Add("itemType", FirstLetterSmall(purchasableGameItemType))
      .Add("itemID", itemName)
      .Add("itemLevel", itemLevel)
      .Add("itemSystem", FirstLetterSmall(gameItemPurchaseSources))
      .Add("itemCost", gameItemPurchaseSources == GameItemPurchaseSources::RewardedAd ? 0 : itemCost);
  TrackEvent("itemPurchased", p);
}

void EventsTracker::TrackItemUnlocking(std::int32_t stageID, PurchasableGameItemCategory upgradeType,
                                       PurchasableGameItemType purchasableUpgrade,
                                       std::int32_t upgradeLevel, std::int32_t upgradeCost,
                                       GameItemPurchaseSources gameItemPurchaseSources) {
  EventParameters p = StageParams(stageID);
  // Both the category and the item are sent as names, and the level and cost describe the unlocked
  // upgrade, not the player.
  p.Add("upgradeType", FirstLetterSmall(upgradeType))
      .Add("upgradeID", FirstLetterSmall(purchasableUpgrade))
      .Add("upgradeLevel", upgradeLevel)
      .Add("upgradeSystem", FirstLetterSmall(gameItemPurchaseSources))
      .Add("upgradeCost",
           gameItemPurchaseSources == GameItemPurchaseSources::RewardedAd ? 0 : upgradeCost);
  TrackEvent("itemUnlocked", p);
}

void EventsTracker::TrackSpendingTransaction(GameItemPurchaseSources transactionSource,
                                             std::int32_t amount,
                                             std::int32_t currencyBalanceAfterSpent,
                                             PurchasableGameItemType purchasedGameItem,
                                             std::int32_t stageId) {
  // Spending and earning share one event layout. The side that does not apply is filled with a
  // placeholder constant, so its key is still present: None as the earning source here, Undefined
  // as the item for earnings.
  TrackTransaction(stageId, amount, transactionSource, currencyBalanceAfterSpent, true,
                   purchasedGameItem, GameEarningSource::None);
}

void EventsTracker::TrackEarningTransaction(GameItemPurchaseSources transactionSource,
                                            std::int32_t amount,
                                            std::int32_t currencyBalanceAfterEarning,
                                            GameEarningSource gameEarningSource,
                                            std::int32_t stageId) {
  TrackTransaction(stageId, amount, transactionSource, currencyBalanceAfterEarning, false,
                   PurchasableGameItemType::Undefined, gameEarningSource);
}

void EventsTracker::TrackTransaction(std::int32_t stageId, std::int32_t amount,
                                     GameItemPurchaseSources gameItemPurchaseSources,
                                     std::int32_t currencyBalanceAfterTransaction, bool spending,
                                     PurchasableGameItemType spentToBuyItem,
                                     GameEarningSource gameEarningSource) {
  const std::string currency = FirstLetterSmall(gameItemPurchaseSources);
  // Counted before the parameters are built, so the event includes itself: with 41 stored, this
  // one reports 42. Earnings and spendings share the counter.
  ++_userTransactionCountSoFar;
  const std::string status = spending ? "Sink" : "Source";
  EventParameters p;
  // The "currencySpent" keys are used for earnings too; transactionStatus and the event name,
  // transactionSink or transactionSource, tell the direction. The balance key is built from the
  // source name, so RewardedAd gives "CurrencyBalanceRewardedAd". "Playtime" has a capital here,
  // and keys are matched case-sensitively.
  p.Add("currencySpentID", EnumIndex(gameItemPurchaseSources))
      .Add("currencySpentAmount", amount)
      .Add("currencyName", currency)
      .Add("offerID", FirstLetterSmall(spentToBuyItem))
      .Add("currencySource", FirstLetterSmall(gameEarningSource))
      .Add("CurrencyBalance" + FirstLetterCapital(currency), currencyBalanceAfterTransaction)
      .Add("level", Level())
      .Add("stageID", stageId)
      .Add("Playtime", _totalPlayTime)
      .Add("transactionCount", _userTransactionCountSoFar)
      .Add("transactionStatus", status);
  TrackEvent("transaction" + status, p);
}

void EventsTracker::AdShown(AdType adType, AdCallLocation adCallLocation, std::string_view adUnitId,
                            std::string_view networkName) {
  // A location outside the listed constants has no name to send, so it is reported as an empty
  // text.
  const bool named = EnumIndex(adCallLocation) >= 0;
  EventParameters p;
  p.Add("type", EnumName(adType))
      .Add("location", named ? FirstLetterSmall(adCallLocation) : std::string())
      .Add("adUnitId", adUnitId)
      .Add("network", networkName);
  ++_adCount;
  const int i = EnumIndex(adType);
  // An unlisted ad type still raises the total above but has no slot of its own, so the per-type
  // counts can add up to less than the total.
  if (i >= 0 && i < static_cast<int>(_adCountsPerType.size())) ++_adCountsPerType[i];
  TrackEvent("adShown", p);
}

void EventsTracker::TrackAdImpressionStatus(AdsImpressionStatusType adsImpressionStatusType,
                                            AdType adType, AdCallLocation adCallLocation,
                                            double revenue, std::string_view network,
                                            std::string_view adUnitId) {
  // Runs before the parameters below are built, so the completed ad is part of its own counts: the
  // third ad overall and second of its type reports adCount 3 and adTypeCount 2. Other statuses,
  // or an empty unit id, leave the counts unchanged but still send the impression event.
  if (adsImpressionStatusType == AdsImpressionStatusType::Complete && !adUnitId.empty())
    AdShown(adType, adCallLocation, adUnitId, network);
  EventParameters p;
  p.Add("level", Level())
      .Add("currencyBalanceCash", Cash())
      .Add("playtime", _totalPlayTime)
      .Add("revenue", revenue)
      .Add("network", network)
      .Add("location", FirstLetterSmall(adCallLocation))
      .Add("adCount", _adCount)
      .Add("adTypeCount", adCountOf(adType))
      .Add("type", FirstLetterSmall(adType))
      .Add("status", FirstLetterSmall(adsImpressionStatusType));
  TrackEvent("adImpression" + FirstLetterCapital(adsImpressionStatusType), p);
}

void EventsTracker::TrackOfferInteractionStatus(InteractionStatusType interactionStatusType,
                                                PurchasableGameItemType offerType,
                                                std::int32_t stageId) {
  // Only a showing raises the counts. Later interactions with the offer repeat the current
  // numbers, so an offer shown twice and then acted on reports interactionCount 2 both times.
  if (interactionStatusType == InteractionStatusType::Shown) {
    ++_offerShownCount;
    const int i = EnumIndex(offerType);
    if (i >= 0 && i < static_cast<int>(_purchasableOfferShownCounts.size()))
      ++_purchasableOfferShownCounts[i];
  }
  EventParameters p = StageParams(stageId);
  p.Add("interactionSTATUS", FirstLetterSmall(interactionStatusType))
      .Add("interactionCount", offerShownCountOf(offerType))
      .Add("offerCount", _offerShownCount)
      .Add("offerID", FirstLetterSmall(offerType));
  TrackEvent("offerInteraction" + FirstLetterCapital(interactionStatusType), p);
}

void EventsTracker::LogDebuggingEvent(std::string_view debugMessage) {
  // The message becomes part of the event name, not a parameter, so each distinct text is a
  // distinct event, and the text also reaches the console or toast when those are enabled.
  TrackEvent("DebugEvent: " + std::string(debugMessage));
}

}  // namespace VantorelMonetization::EventsTracking

HW_REGISTER_COMPONENT(VantorelMonetization::EventsTracking::EventsTracker)
