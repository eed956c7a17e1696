#pragma once
// The vocabulary the whole game shares: kinds, states and sources. Every enumeration is a 32-bit signed integer
// whose numbers are written into saved records, level files and remote configuration, and whose member names are
// logged by analytics; both are fixed, gaps in the numbering included. Never renumber a member.
#include <cstdint>
#include <optional>
#include <string_view>

namespace data {

// Bit flags of the mechanics of a box in level data; a box's flags are or-ed together.
enum class BlockElementType : int32_t {
  None = 0,
  Ice = 1,
  Star = 2,
  Key = 4,
  Lock = 8,
  TimerBomb = 16,
  Curtain = 32,
  Scissors = 64,  // the box carries a screwdriver
  Ropes = 128,    // the box is held by screw locks
  MovementBlocked = 256,
  GateKey = 512,
  MoveBasedBomb = 1024,
};
constexpr BlockElementType operator|(BlockElementType a, BlockElementType b) {
  return BlockElementType(int32_t(a) | int32_t(b));
}
constexpr BlockElementType operator&(BlockElementType a, BlockElementType b) {
  return BlockElementType(int32_t(a) & int32_t(b));
}
// True when `mask` and `flag` share a set bit.
constexpr bool Contains(BlockElementType mask, BlockElementType flag) { return (int32_t(mask) & int32_t(flag)) != 0; }

// Colour code of screw locks and screwdrivers in the colour table: A 0 to Q 16.
enum class BlockScrewColorType : int32_t { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q };
// Colour code of boxes, cups and path tiles: A 0 to Q 16.
enum class EntityColorType : int32_t { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q };
inline constexpr int32_t EntityColorCount = 17;

// Box shape; the member name is also the object-template key of the box (Constant::GetAddressableBlockEntityKey).
enum class BlockType : int32_t {
  One = 0,
  Two = 1,
  Three = 2,
  L = 3,
  ReverseL = 4,
  ShortL = 5,
  Plus = 6,
  TwoSquare = 7,
  ShortT = 8,
  ThreeSquare = 9,
  Z = 10,
  ReverseZ = 11,
  Rectangle = 12,
  U = 13,
};
inline constexpr int32_t BlockTypeCount = 14;

enum class BlockadeType : int32_t { Side = 0, First = 1, Second = 2, Third = 3 };
// In-level boosters; there is no member 0.
enum class BoosterType : int32_t { Freezer = 1, Hammer = 2, Bomb = 3 };
enum class ButtonSourceType : int32_t { Other = 0, MainMenu = 1 };
enum class ButtonType : int32_t { Other = 0, TapToPlay = 1, BuyCoin = 2 };

// Store packs; Constant::GetSellPackIdByUserType gives their product ids.
enum class SellPackType : int32_t {
  RemoveAdsPack = 1,
  RemoveAdsBundle = 2,
  CoinPack_1 = 3,
  CoinPack_2 = 4,
  CoinPack_3 = 5,
  CoinPack_4 = 6,
  CoinPack_5 = 7,
  CoinPack_6 = 8,
  CoinBundle_1 = 9,
  CoinBundle_2 = 10,
  CoinBundle_3 = 11,
  LoseOffer_1 = 12,
  Wooden_Pass = 13,
  StarterPack = 14,
  LimitedPack = 15,
  NoTimer = 16,
  PiggyBank = 17,
  BoosterPack = 18,
  Pinata_0 = 19,
  Pinata_1 = 20,
  Pinata_2 = 21,
  Pinata_3 = 22,
  Halloween = 23,
  ThanksGiving = 24,
};

// Kind carried by the data-updated message; nothing in this game sends one.
enum class DataUpdatedType : int32_t {
  None = -1,
  DailyQuest = 0,
  DailyQuestMilestone = 1,
  WeeklyQuest = 2,
  WeeklyQuestMilestone = 3,
  DailyLogin = 4,
  DailyFreeSubscription = 5,
  DailyCoinSubscription = 6,
  DailyBoosterSubscription = 7,
  DailyComboSubscription = 8,
  DailyFreeWatchAds = 9,
  DailyBusSupportKit = 10,
  LiveOpsLunarNewYear = 11,
};

// Screen class by aspect ratio (thresholds in Constant: TABLET_PHONE_RATIO, TABLET_RATIO_1, TABLET_RATIO_2).
enum class DeviceSizeType : int32_t { None = 0, Phone = 1, TabletPhone = 2, Tablet1 = 3, Tablet2 = 4 };
// The directions in which a box may slide.
enum class DirectionType : int32_t { Free = 0, Horizontal = 1, Vertical = 2 };
enum class EntityType : int32_t { Block = 0, Grid = 1, GridGate = 2, Item = 3 };

// Features that unlock at a level given per audience segment.
enum class FeatureType : int32_t {
  FreezerBooster = 1,
  HammerBooster = 2,
  BombBooster = 3,
  X2WinReward = 4,
  AdsInter = 5,
  PreBoosterTimer = 6,
  PreBoosterRocket = 7,
};

enum class GameActionType : int32_t {
  ReplayLevel = 0,
  LoadNextLevel = 1,
  ReviveLevel = 2,
  LoseOfferReviveLevel = 3,
  TriggerRemoveAdsPack = 4,
  BuyRemoveAdsPack = 5,
  CountDownLevel = 6,
  PauseLevel = 7,
  ContinueLevel = 8,
  EndLevel = 9,
  StoppedHammerBooster = 10,
  StoppedBombBooster = 11,
  DebugFeatureUnlockedValues = 12,
  TriggerBattlePass = 13,
  SwitchUserSegmentedType = 14,
  RemoteConfigLoaded = 15,
  StageCompleted = 16,
  OnBlockHammered = 17,
  OnBoughtStarterPack = 18,
  OnBoughtLimitedPack = 19,
  OnBoughtPinataPack = 20,
  OnNoTimerLevelBought = 21,
  OnSeasonalSalePackBought = 22,
};

// Features announced once by the new-feature modal; the value is the bit index in the saved new-feature mask.
enum class GameplayFeatureType : int32_t { PreBooster = 1, WinStreak = 2, NoTimer = 3 };

// Board mechanics introduced once by the new-mechanic modal; the value is the bit index in the saved
// new-mechanic mask. GateLock (15) is declared before LimitedBlock (14), as it always was.
enum class GameplayMechanicType : int32_t {
  PointerBlock = 1,
  LayerBlock = 2,
  StoneBlock = 3,
  CarvedBlock = 4,
  LockedBlock = 5,
  CombinedBlock = 6,
  Gate = 7,
  Bomb = 8,
  ScrewBlock = 9,
  ColorfulPath = 10,
  StoneDoor = 11,
  MovementBlocker = 12,
  MultiColorBlock = 13,
  GateLock = 15,
  LimitedBlock = 14,
  TileAds = 16,
  MoveBasedBomb = 17,
};

enum class GridGateDirectionType : int32_t { Horizontal = 0, Vertical = 1 };
// Shape of a gate's cup track.
enum class GridGateTrackDirectionType : int32_t { Right = 0, Left = 1, Straight = 2, Short_Right = 3, Short_Left = 4 };
// The board side a gate stands on.
enum class GridGateLocationOrientationType : int32_t { Top = 0, Down = 1, Left = 2, Right = 3 };
enum class LevelDifficultyType : int32_t { Normal = 0, Hard = 1, SuperHard = 2 };

enum class LevelEndType : int32_t {
  Won = 0,
  FailedGate = 1,
  FailedOutOfTime = 2,
  FailedBombExplode = 3,
  FailedCurtain = 4,
  FailedMovingDoorLock = 5,
  FailedBlockClose = 6,
  WrongBlockOrder = 7,
  FailedMoveBombExplode = 8,
};

enum class LivesResourceStatusType : int32_t { Full = 0, NotFull = 1, Unlimited = 2 };
// Pre-level boosters; there is no member 0. The active ones form a mask in which each sets bit (1 << value).
enum class PreBoosterType : int32_t { Timer = 1, Rocket = 2 };
// The bit of a pre-level booster in the mask of active ones.
constexpr int32_t PreBoosterBit(PreBoosterType preBooster) { return 1 << int32_t(preBooster); }

// Why a resource is taken away.
enum class ResourceSpendSourceType : int32_t {
  Cheat = 0,
  BuyBooster = 1,
  Revive = 2,
  UseBooster = 3,
  Undefined = 4,
  LoseLevel = 5,
  DepositLevel = 6,
};

// Where a granted resource came from.
enum class ResourceEarnSourceType : int32_t {
  Cheat = 0,
  IAP = 1,
  Ads = 2,
  Coin = 3,
  Free = 4,
  WinReward = 5,
  WinRewardX2 = 6,
  Undefined = 7,
  RetrieveLevel = 8,
  BattlePass = 9,
  IAPGiftCode = 10,
  GiftCode = 11,
  JoinSocialSetting = 12,
  FreeCoinAds = 13,
  BoosterAdsOffer = 14,
  MirrowRace = 15,
  BalloonStreak = 16,
};

// What the player owns or is granted. An UnlimitedPlayTime amount counts minutes; a ProgressLevel amount is a
// level number. Saved resource maps are keyed by the member names (ResourceTypeName).
enum class ResourceType : int32_t {
  Coin = 0,
  Lives = 1,
  FreezerBooster = 2,
  HammerBooster = 3,
  BombBooster = 4,
  UnlimitedPlayTime = 5,
  ProgressLevel = 6,
  PreBoosterTimer = 7,
  PreBoosterRocket = 8,
};
inline constexpr int32_t ResourceTypeCount = 9;

enum class SeasonalType : int32_t { Other = 0, Halloween = 1, ThanksGiving = 2 };
enum class WayDirection : int32_t { Horizontal = 0, Vertical = 1 };

// The player's audience segment, saved as a number; it selects the row of the segment configuration.
enum class UserSegmentedType : int32_t {
  Blended = 0,
  OrganicAds = 1,
  Ads = 2,
  OrganicAdsPurchase = 3,
  AdsPurchase = 4,
  BlendedAds = 5,
  BlendedPurchase = 6,
  IAP = 7,
};

// Theme of the monthly pass; Halloween selects the "_hlw" modal keys.
enum class BattlePassType : int32_t { Normal = 0, Halloween = 1 };

// Conversions between the booster vocabularies. None fails: an undefined booster value maps to the freezer, an
// undefined pre-booster value to the timer.
ResourceType ConvertToResourceType(BoosterType booster);
FeatureType ConvertToFeatureType(BoosterType booster);
ResourceType ConvertToResourceType(PreBoosterType preBooster);
FeatureType ConvertToFeatureType(PreBoosterType preBooster);
// True for FreezerBooster, HammerBooster and BombBooster.
bool IsBoosterType(ResourceType resource);
// True for PreBoosterTimer and PreBoosterRocket.
bool IsPreBoosterType(ResourceType resource);
BoosterType ConvertToBoosterType(ResourceType resource);
PreBoosterType ConvertToPreBoosterType(ResourceType resource);

// Member names, as saved and logged. A value outside the enumeration has no name (empty view).
std::string_view ResourceTypeName(ResourceType resource);
std::string_view BlockTypeName(BlockType shape);
// The member with that exact (case-sensitive) name, or none.
std::optional<ResourceType> ParseResourceType(std::string_view name);

}  // namespace data
