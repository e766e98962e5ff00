/*
 * Defines the enums an event is described with and pairs their constants with the text that stands
 * for them. A caller picks constants and passes them to the Track methods and ad methods of
 * EventsTracker, while the HW_ENUM_NAMES tables at the end supply the name for a number. Enum and
 * table are separate lists, so a change to one has to be made in the other as well.
 */
#pragma once
// The analytics vocabulary. Constant names are used verbatim as text in event names and
// parameter values, so renaming a constant changes what the dashboards receive.
#include <cstdint>

#include "engine/data/EnumTraits.h"
#include "game/monetization/events/AdType.h"

// Retry has a number and a name like the rest, but TrackLevelProgressionStatus is declared to
// throw for it, so it must not be passed there.
enum class LevelProgStatusType : std::int32_t { Start = 0, Win = 1, Failed = 2, Quit = 3, Retry = 4 };
enum class AdsImpressionStatusType : std::int32_t { Load = 0, Show = 1, Click = 2, Close = 3, Complete = 4 };
enum class InteractionStatusType : std::int32_t { Shown = 0, Clicked = 1, Completed = 2 };

namespace VantorelMonetization::EventsTracking {

enum class AdCallLocation : std::int32_t {
  None = 0,
  Auto = 1,
  Banner = 2,
  LoadingScreen = 3,
  AppUnpause = 4,
  Home = 5,
  Retry = 6,
  LevelEnd = 7,
  PowerUpPurchase = 8,
  ShopSkinBuy = 9,
};

// Travels with a stage and a level number to TrackTutorialStepStatus. LevelComplete (3) and
// LevelCompletePanelShown (7) are separate steps.
enum class TutorialStepType : std::int32_t {
  None = 0,
  LevelStart = 1,
  InProgress = 2,
  LevelComplete = 3,
  ProgressionPanelShown = 4,
  AdRewardedShownEarlyDino = 5,
  ProgressionPanelClosed = 6,
  LevelCompletePanelShown = 7,
  AdRewardedShownMultiplier = 8,
  AdInterstitialShown = 9,
  LevelCompletePanelClosed = 10,
};

// Names the item in purchases, unlocks and spending, and also the kind of offer in
// TrackOfferInteractionStatus. Its CashMultiplier is 4 while the one in GameEarningSource is 2, so
// a number from one enum must not be cast to the other.
enum class PurchasableGameItemType : std::int32_t {
  Undefined = 0,
  SkinPurchase = 1,
  RopePurchase = 2,
  PowerUpExample = 3,
  CashMultiplier = 4,
};

enum class PurchasableGameItemCategory : std::int32_t { Character = 0, Weapon = 1 };

// There is no neutral constant here: a value left at zero reads as RewardedAd. The same type
// serves spending and earning.
enum class GameItemPurchaseSources : std::int32_t { RewardedAd = 0, Cash = 1, Diamonds = 2 };

enum class GameEarningSource : std::int32_t { None = 0, IdleIncomeExample = 1, CashMultiplier = 2 };

// The progression kinds of the ByteBrew service that the catalogue uses.
enum class ByteBrewProgressionType : std::int32_t { Started = 0, Completed = 1, Failed = 2 };

}  // namespace VantorelMonetization::EventsTracking

// These tables stand outside the namespace, so enums declared inside it are written with their
// full names.
HW_ENUM_NAMES(LevelProgStatusType, {"Start", 0}, {"Win", 1}, {"Failed", 2}, {"Quit", 3}, {"Retry", 4})
HW_ENUM_NAMES(AdsImpressionStatusType, {"Load", 0}, {"Show", 1}, {"Click", 2}, {"Close", 3},
              {"Complete", 4})
HW_ENUM_NAMES(InteractionStatusType, {"Shown", 0}, {"Clicked", 1}, {"Completed", 2})
HW_ENUM_NAMES(VantorelMonetization::EventsTracking::AdCallLocation, {"None", 0}, {"Auto", 1},
              {"Banner", 2}, {"LoadingScreen", 3}, {"AppUnpause", 4}, {"Home", 5}, {"Retry", 6},
              {"LevelEnd", 7}, {"PowerUpPurchase", 8}, {"ShopSkinBuy", 9})
HW_ENUM_NAMES(VantorelMonetization::EventsTracking::TutorialStepType, {"None", 0},
              {"LevelStart", 1}, {"InProgress", 2}, {"LevelComplete", 3},
              {"ProgressionPanelShown", 4}, {"AdRewardedShownEarlyDino", 5},
              {"ProgressionPanelClosed", 6}, {"LevelCompletePanelShown", 7},
              {"AdRewardedShownMultiplier", 8}, {"AdInterstitialShown", 9},
              {"LevelCompletePanelClosed", 10})
HW_ENUM_NAMES(VantorelMonetization::EventsTracking::PurchasableGameItemType, {"Undefined", 0},
              {"SkinPurchase", 1}, {"RopePurchase", 2}, {"PowerUpExample", 3},
              {"CashMultiplier", 4})
HW_ENUM_NAMES(VantorelMonetization::EventsTracking::PurchasableGameItemCategory,
              {"Character", 0}, {"Weapon", 1})
HW_ENUM_NAMES(VantorelMonetization::EventsTracking::GameItemPurchaseSources, {"RewardedAd", 0},
              {"Cash", 1}, {"Diamonds", 2})
HW_ENUM_NAMES(VantorelMonetization::EventsTracking::GameEarningSource, {"None", 0},
              {"IdleIncomeExample", 1}, {"CashMultiplier", 2})
HW_ENUM_NAMES(VantorelMonetization::EventsTracking::ByteBrewProgressionType, {"Started", 0},
              {"Completed", 1}, {"Failed", 2})
