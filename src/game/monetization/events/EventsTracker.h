#pragma once
// The single analytics facade. Every tracking operation gathers its context (level, cash, play
// time, counters), builds one ordered record and hands it to TrackEvent, which writes it to the
// event log (EventLog.h) and delivers it to ByteBrew and Firebase as the settings choose, to
// each only once it is ready; an event a service is not ready for is not kept for later.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/routines/Coroutine.h"
#include "game/addons/PrefsKeys.h"
#include "game/monetization/events/AdjustLevelTokenData.h"
#include "game/monetization/events/EventParameters.h"
#include "game/monetization/events/EventsTrackingTypes.h"
#include "platform/sim/analytics/AnalyticsRecords.h"

namespace VantorelMonetization::EventsTracking {

class EventsTracker : public Component {
 public:
  // Which analytics services receive events (bit flags).
  enum class SDKType : std::int32_t { None = 0, ByteBrew = 1, GoogleAnalytics = 2 };

  static inline Ref<EventsTracker> Instance;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Which services receive events and the three log switches, from the ads configuration.
  void SetSettings(SDKType eventsSdkType, bool showLogsOnEditor, bool showLogsOnDevice,
                   bool showLogsOnAndroidToast);
  bool LogOnByteBrew() const;
  bool LogOnGoogleAnalytics() const;
  SDKType sdkType() const { return _sdkType; }

  // The value's text form as a ByteBrew user attribute and a Firebase user property, as the
  // settings choose; no readiness check (it runs once both are up).
  void SetUserProperty(std::string_view key, std::string_view value);
  // One Firebase parameter per entry, in order: integers stay integers, doubles doubles, texts
  // texts.
  static std::vector<FirebaseParameter> ConvertToFirebaseParameters(const EventParameters& parameters);

  // "InstallSource" from the store ("undefined" when absent), and the configured cash and level.
  std::string InstallSource() const;
  std::int32_t UserCash() const { return Cash(); }
  std::int32_t UserLevel() const { return Level(); }

  // Key names of the game's settings in the store, from the ads configuration.
  void SetPrefs(std::string_view userCashPref, std::string_view soundSettingsPref,
                std::string_view musicSettingPref, std::string_view hapticSettingPref,
                std::string_view userLevPref);
  // The Adjust tokens sent when the given levels are won, from the ads configuration.
  void SetAdjustLevelTokenDatas(std::vector<AdsManagement::AdjustLevelTokenData> tokens);

  void TrackEvent(std::string_view eventName);  // a bare event
  void TrackEvent(std::string_view eventName, const EventParameters& parameters);

  // Throws ArgumentOutOfRangeException("levelProgStatusType") for Retry and unknown values.
  void TrackLevelProgressionStatus(LevelProgStatusType levelProgStatusType, std::int32_t stage,
                                   std::string_view itemUsed, std::string_view itemUsedCost,
                                   std::string_view environment);
  void TrackLevelProgression(ByteBrewProgressionType byteBrewProgressionType, std::int32_t stage,
                             std::int32_t levNum, std::string_view environment);
  void TrackAdjust_LevCompleteEvent(std::int32_t levelNumber);
  void TrackTutorialStepStatus(std::int32_t stageID, TutorialStepType tutorialStepType,
                               std::int32_t level);
  void TrackSettingChanges(std::int32_t stageId);
  void TrackGameItemPurchased(std::int32_t stageID, PurchasableGameItemType purchasableGameItemType,
                              std::string_view itemName, std::int32_t itemLevel,
                              std::int32_t itemCost, GameItemPurchaseSources gameItemPurchaseSources);
  void TrackItemUnlocking(std::int32_t stageID, PurchasableGameItemCategory upgradeType,
                          PurchasableGameItemType purchasableUpgrade, std::int32_t upgradeLevel,
                          std::int32_t upgradeCost, GameItemPurchaseSources gameItemPurchaseSources);
  void TrackSpendingTransaction(GameItemPurchaseSources transactionSource, std::int32_t amount,
                                std::int32_t currencyBalanceAfterSpent,
                                PurchasableGameItemType purchasedGameItem, std::int32_t stageId);
  void TrackEarningTransaction(GameItemPurchaseSources transactionSource, std::int32_t amount,
                               std::int32_t currencyBalanceAfterEarning,
                               GameEarningSource gameEarningSource, std::int32_t stageId);
  void TrackTransaction(std::int32_t stageId, std::int32_t amount,
                        GameItemPurchaseSources gameItemPurchaseSources,
                        std::int32_t currencyBalanceAfterTransaction, bool spending,
                        PurchasableGameItemType spentToBuyItem, GameEarningSource gameEarningSource);
  void AdShown(AdType adType, AdCallLocation adCallLocation, std::string_view adUnitId,
               std::string_view networkName);
  void TrackAdImpressionStatus(AdsImpressionStatusType adsImpressionStatusType, AdType adType,
                               AdCallLocation adCallLocation, double revenue,
                               std::string_view network, std::string_view adUnitId);
  void TrackOfferInteractionStatus(InteractionStatusType interactionStatusType,
                                   PurchasableGameItemType offerType, std::int32_t stageId);
  void LogDebuggingEvent(std::string_view debugMessage);

  // Counters, readable for the sinks and for tests.
  std::int32_t sessionPlayTime() const { return _sessionPlayTime; }
  std::int32_t totalPlayTime() const { return _totalPlayTime; }
  std::int32_t sessionCount() const { return _sessionCount; }
  std::int32_t userTransactionCountSoFar() const { return _userTransactionCountSoFar; }
  std::int32_t adCount() const { return _adCount; }
  std::int32_t adCountOf(AdType adType) const;
  std::int32_t offerShownCount() const { return _offerShownCount; }
  std::int32_t offerShownCountOf(PurchasableGameItemType offerType) const;

 private:
  IEnumerator StartRoutine();
  void ShowEventLog(const std::string& name) const;
  std::int32_t Level() const;
  std::int32_t Cash() const;
  // The opening the item and offer events share: level, stage, coins, play time.
  EventParameters StageParams(std::int32_t stageId) const;
  void SaveCounters() const;

  std::int32_t _sessionPlayTime = 0;
  std::int32_t _totalPlayTime = 0;
  std::int32_t _sessionCount = 0;
  std::int32_t _userTransactionCountSoFar = 0;
  std::int32_t _adCount = 0;
  std::vector<std::int32_t> _adCountsPerType;
  std::int32_t _offerShownCount = 0;
  std::vector<std::int32_t> _purchasableOfferShownCounts;
  float _oneSecondTimer = 0;
  SDKType _sdkType = static_cast<SDKType>(3);  // both, until the ads configuration says
  bool _showLogsOnEditor = false;
  bool _showLogsOnDevice = false;
  bool _showLogsOnAndroidToast = false;
  // Only the registered tracker read the stored counters, so only it may write them back.
  bool _countersLoaded = false;

  // Until the ads configuration sets them, the game's own keys.
  std::string _userCashPref = AddOns::PrefsKeys::Coins;
  std::string _soundSettingsPref = AddOns::PrefsKeys::SoundToggle;
  std::string _musicSettingPref = AddOns::PrefsKeys::MusicToggle;
  std::string _hapticSettingPref = AddOns::PrefsKeys::HapticsToggle;
  std::string _userLevPref = AddOns::PrefsKeys::Level;
  std::vector<AdsManagement::AdjustLevelTokenData> _adjustLevelTokenDatas;
};

}  // namespace VantorelMonetization::EventsTracking

HW_ENUM_NAMES(VantorelMonetization::EventsTracking::EventsTracker::SDKType, {"None", 0},
              {"ByteBrew", 1}, {"GoogleAnalytics", 2})
