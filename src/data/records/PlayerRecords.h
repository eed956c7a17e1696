#pragma once
// The nine saved player records and the container that holds them. Each record is a plain value saved as a
// file of its own by PlayerDataService (data/PlayerDataService.h); its fields carry the defaults of a new
// record. Fields keep their saved names; times called "epoch seconds" count whole seconds from
// Constant::JAN1St1970 (0 means not set). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Constant.h"
#include "data/definitions/Definitions.h"
#include "data/definitions/ResourceData.h"
#include "platform/Clock.h"

namespace data {

// The common base: the identifier slot and the day and week hooks.
class PlayerBaseData {
 public:
  virtual ~PlayerBaseData() = default;
  // Called once for each new day with the date of that day.
  virtual void ResetDaily(platform::DateTime /*date*/) {}
  // Called once for each new week with the date on which it was detected.
  virtual void ResetWeekly(platform::DateTime /*date*/) {}

  std::optional<std::string> PlayerId;  // never set: saved as null
};

class PlayerAuthenticationData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerAuthenticationData";
  static constexpr std::string_view Collection = Constant::PLAYER_AUTHENTICATION_COLLECTION;

  void ResetDaily(platform::DateTime date) override { LoginTime = date; }
  void ResetWeekly(platform::DateTime date) override { WeekTime = date; }

  std::string DeviceId;  // filled from the device when the record is created
  std::string DeviceModel;
  platform::DateTime LoginTime = Constant::JAN1St1970();
  platform::DateTime WeekTime = Constant::JAN1St1970();
};

class PlayerBasicInfoData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerBasicInfoData";
  static constexpr std::string_view Collection = Constant::PLAYER_BASIC_INFO_COLLECTION;

  // Clears the day's ad count, counts the running session as the day's first and stores the day of the year.
  void ResetDaily(platform::DateTime date) override;

  int32_t CurrentLevel = 1;
  // Amount owned per resource; a type without an entry counts as 0.
  std::map<ResourceType, int64_t> ResourcesDictionary{{ResourceType::Lives, 5}};
  int32_t ShowedBoosterUnlockedTutorialBitmask = 0;
  int32_t ReceivedBoosterTutorialRewardBitmask = 0;
  bool HasBoughtRemoveAds = false;
  int32_t NumberOfTimesCloseSoftUpdate = 0;
  int64_t RestoreNextLifeStartTime = 0;  // epoch seconds
  int64_t UnlimitedLivesEndTime = 0;     // epoch seconds
  int32_t ShowedNewMechanicUnlockedModalBitmask = 0;
  bool HasRatedUs = false;
  int32_t NumberOfTimesRatedBad = 0;
  bool HasReceivedJoinedFacebookReward = false;
  bool HasSegmentedByAdjustOnce = false;
  data::UserSegmentedType UserSegmentedType = data::UserSegmentedType::Blended;
  std::string SegmentedCampaignName;
  platform::DateTime LatestPurchasedIAPDate = Constant::JAN1St1970();
  int32_t CurrentDailyRewardAdsWatched = 0;
  bool HasBoughtStarterPack = false;
  int64_t TimeStampLimitedPackEnd = 0;  // epoch seconds
  int32_t WinStreakCount = 0;
  int32_t ShowedNewFeatureUnlockedModalBitmask = 0;
  int32_t LimitedPackBoughtCount = 0;
  int32_t Sessions = 0;
  bool HasShowStarterPack = false;
  bool HasShowLimitedPack = false;
  int32_t Today = -1;  // day of the year (1 to 366) of the last daily reset
  int32_t LoseCount = 0;
  int32_t LoseStreak = 0;
  // The store transaction whose goods are granted while the store has not yet been told it is finished; empty
  // when there is none (the key is then left out of the file). A second report of it is finished, not granted.
  std::string GrantedTransactionId;
};

class PlayerConsumeInfoData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerConsumeInfoData";
  static constexpr std::string_view Collection = Constant::PLAYER_CONSUME_INFO_COLLECTION;

  void ResetDaily(platform::DateTime /*date*/) override { CheckResetPiggy(); }
  // Empties a piggy bank that was bought (broken); one that was not keeps its coins.
  void CheckResetPiggy();

  int32_t PiggyBankCoin = 0;
  int64_t NoTimerEndTime = 0;  // epoch seconds
  bool HasShowPiggyBank = false;
  bool HasBreakPiggyBank = false;
};

class PlayerMonetData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerMonetData";
  static constexpr std::string_view Collection = Constant::PLAYER_MONET_COLLECTION;

  // The weekly pinata tier step: up after a week with purchases, down after one without, within 1 to 3.
  void ResetWeekly(platform::DateTime date) override;
  // Brings the pinata tier into range; run once at every start-up.
  void FirstCheck();
  // Counts a store purchase of `value`; the product id is listed once, on its first purchase.
  void BoughtIAPProduct(std::string_view productId, float value);

  int32_t TotalTransactions = 0;
  std::vector<std::string> UniqueTransactions;
  float TotalIapValue = 0;
  int32_t TotalRewards = 0;
  int32_t TotalInters = 0;
  bool HasCheckECPM = false;
  float PlayerECPM = 0;
  int32_t PlayerPinataId = 2;
  int32_t PlayerPinataBuyCount = 0;
  bool HasPinatasBefore = false;
  int32_t IapType = 0;
};

class PlayerSeasonalSaleData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerSeasonalSaleData";
  static constexpr std::string_view Collection = Constant::PLAYER_SEASONAL_SALE_COLLECTION;

  // A new calendar year clears the year's counts and flags.
  void ResetDaily(platform::DateTime date) override;

  int32_t Year = 0;
  int32_t HalloweenBought = 0;
  int32_t ThanksGivingBought = 0;
  bool HasShowHalloween = false;
  bool HasShowThanksGiving = false;
};

class PlayerSettingData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerSettingData";
  static constexpr std::string_view Collection = Constant::PLAYER_SETTING_COLLECTION;

  bool IsMusicEnabled = true;
  bool IsSFXEnabled = true;
  std::string SelectedLanguage;  // empty when none was chosen
  bool IsVirationEnabled = true;
  bool IsTester = false;
  bool IsColorBlindEnabled = false;
};

// The monthly pass. It has no resets of its own.
class PlayerBattlePassData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerBattlePassData";
  static constexpr std::string_view Collection = Constant::PLAYER_BATTLE_PASS_COLLECTION;

  int32_t BattlePassRewardID = 0;
  int32_t BattlePassDeluxeID = 0;
  int32_t BattlePassBonusPoint = 0;
  int32_t BattlePassPoint = 0;
  int32_t BattlePassCachePoint = 0;
  bool HasDeluxe = false;
  int64_t TimeStampStartEvent = 0;  // epoch seconds
  int64_t TimeStampEndEvent = 0;    // epoch seconds
  bool RequestShowEndPopup = false;
  bool RequestShowStartPopup = false;
  int32_t CurrentConfigID = -1;  // -1: no event was ever created
  std::vector<bool> BattlePassRewardClaimed;
  std::vector<bool> BattlePassDeluxeClaimed;
  bool HasShownBattleBassStart = false;
  bool HasDirectedBattleBassFirstReward = false;
  int32_t CurrentConfigType = 0;  // a BattlePassType value
  // What an ended event owed the player, merged by type, until the end popup hands it over. Written only while
  // something waits, so a quit before the hand-over loses nothing.
  std::vector<ResourceData> PendingEndRewards;
};

// One bot of the weekly race.
struct DriverInfo {
  int64_t TimeToCompleteNextLevel = 0;  // seconds
  int32_t TrueLevel = 0;
  int32_t CurrentLevel = 0;
  std::string Name;

  // A new time for the bot's next level: xFactor plus a whole number of seconds drawn from 60 to 80 in stage 0,
  // 50 to 70 in stage 1 and 40 to 60 in stage 2. Another stage keeps the time.
  void GenerateTimeCompleteNextLevelByStage(int32_t xFactor, int32_t stage);
  void SyncDriverLevel() { CurrentLevel = TrueLevel; }
};

// The weekly race.
class PlayerMirrowRaceInfoData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerMirrowRaceInfoData";
  static constexpr std::string_view Collection = Constant::PLAYER_MIRROW_RACE_COLLECTION;

  void ResetDaily(platform::DateTime /*date*/) override { HasCompletedAllStageToday = false; }
  void ResetWeekly(platform::DateTime /*date*/) override { HasReceivedUnlimitedHeart = false; }

  // A new weekly event: stage 0, ending at the next Monday 00:00 UTC (a week ahead on a Monday), with a new stage.
  void CreateNewEventData();
  // New bots with fresh names for the current stage; every count is 0 and the stage has not started.
  void CreateNewStageData();
  // The stage starts now; the bots have been advanced up to now.
  void StartStageData();
  // Keeps the last ten win times: the oldest goes when the list is full.
  void UpdateXFactor(int32_t timeLevel);
  // Mends what a damaged or foreign file may hold, so that every rule can trust the record: a stage index outside
  // 0 to 2 starts that day's race again from stage 0, a missing or wrongly sized bot list gives the stage new bots
  // (not started), counts are kept within 0 and the stage's target, and the win times to the last ten. True when
  // anything changed.
  bool Repair();

  std::vector<int32_t> XFactors{60};  // the last win times in seconds, oldest first
  int32_t CurrentStage = 0;
  int32_t TrueLevel = 0;
  int32_t CurrentLevel = 0;
  std::optional<std::vector<DriverInfo>> Drivers;  // none until the first event is created
  int64_t StageStartTimeInSecond = 0;              // epoch seconds
  int64_t LastDriversUpdateTimeInSecond = 0;       // epoch seconds
  bool HasShowEventStartPopup = false;
  int64_t TimeStampEventEnd = 0;  // epoch seconds
  bool HasCompletedAllStageToday = false;
  bool HasReceivedUnlimitedHeart = false;
};

// The weekend balloon streak.
class PlayerBalloonStreakInfoData final : public PlayerBaseData {
 public:
  static constexpr std::string_view FileName = "PlayerBalloonStreakInfoData";
  static constexpr std::string_view Collection = Constant::PLAYER_BALLOON_STREAK_COLLECTION;

  // A week whose event was announced, or in which the player climbed at all, has ended: its last rewards wait to
  // be handed out. (A streak earned before the announcement must not carry into the next weekend.)
  void ResetWeekly(platform::DateTime /*date*/) override {
    if (BalloonStreakShowPopupStart || MaxStreakCached > 0 || !BalloonStreakClaimed.empty())
      BalloonStreakEventEnded = true;
  }
  // Everything back to the values of a new record, rewards still owed from an ended event kept.
  void InitStreak() {
    std::vector<ResourceData> owed = std::move(PendingEventRewards);
    *this = PlayerBalloonStreakInfoData();
    PendingEventRewards = std::move(owed);
  }

  int32_t CurrentStreak = 0;
  int32_t CurrentStreakCached = 0;
  int32_t MaxStreakCached = 0;
  std::vector<int32_t> BalloonStreakClaimed;
  bool BalloonStreakShowPopupStart = false;
  bool BalloonStreakEventEnded = false;
  // The unclaimed rewards of an ended event, kept until the end popup has granted them, so that quitting at the
  // popup loses nothing. Saved only while not empty.
  std::vector<ResourceData> PendingEventRewards;
};

// The nine records of the player. A new container holds none; the persistence fills all nine at start-up and
// owns the container for the run.
class PlayerData {
 public:
  PlayerAuthenticationData* Authentication() const { return _authentication.get(); }
  PlayerBasicInfoData* BasicInfo() const { return _basicInfo.get(); }
  PlayerConsumeInfoData* ConsumeInfo() const { return _consumeInfo.get(); }
  PlayerMirrowRaceInfoData* MirrowRace() const { return _mirrowRace.get(); }
  PlayerMonetData* Monet() const { return _monet.get(); }
  PlayerSettingData* Setting() const { return _setting.get(); }
  PlayerBattlePassData* BattlePass() const { return _battlePass.get(); }
  PlayerBalloonStreakInfoData* BalloonStreak() const { return _balloonStreak.get(); }
  PlayerSeasonalSaleData* SeasonalSale() const { return _seasonalSale.get(); }

  void SetAuth(std::unique_ptr<PlayerAuthenticationData> record) { _authentication = std::move(record); }
  void SetBasicInfo(std::unique_ptr<PlayerBasicInfoData> record) { _basicInfo = std::move(record); }
  void SetConsumeInfo(std::unique_ptr<PlayerConsumeInfoData> record) { _consumeInfo = std::move(record); }
  void SetMirrowRaceInfo(std::unique_ptr<PlayerMirrowRaceInfoData> record) { _mirrowRace = std::move(record); }
  void SetMonet(std::unique_ptr<PlayerMonetData> record) { _monet = std::move(record); }
  void SetSetting(std::unique_ptr<PlayerSettingData> record) { _setting = std::move(record); }
  void SetBattlePass(std::unique_ptr<PlayerBattlePassData> record) { _battlePass = std::move(record); }
  void SetBalloonStreakInfo(std::unique_ptr<PlayerBalloonStreakInfoData> record) { _balloonStreak = std::move(record); }
  void SetSeasonalSale(std::unique_ptr<PlayerSeasonalSaleData> record) { _seasonalSale = std::move(record); }

  // The daily reset of every record but the pass; all nine records must be set.
  void ResetNewDay(platform::DateTime date);
  // The weekly reset of every record but the pass and the consumption record.
  void ResetNewWeek(platform::DateTime date);

 private:
  std::unique_ptr<PlayerAuthenticationData> _authentication;
  std::unique_ptr<PlayerBasicInfoData> _basicInfo;
  std::unique_ptr<PlayerConsumeInfoData> _consumeInfo;
  std::unique_ptr<PlayerMirrowRaceInfoData> _mirrowRace;
  std::unique_ptr<PlayerMonetData> _monet;
  std::unique_ptr<PlayerSettingData> _setting;
  std::unique_ptr<PlayerBattlePassData> _battlePass;
  std::unique_ptr<PlayerBalloonStreakInfoData> _balloonStreak;
  std::unique_ptr<PlayerSeasonalSaleData> _seasonalSale;
};

// Whether the day `today` starts a new week after the last day seen, `lastDay`: a Monday 00:00 UTC lies in
// (lastDay's midnight, today's midnight]. Both are read as UTC days, so the turn of the year needs no special
// case. False when today is not after lastDay.
bool IsNewWeek(platform::DateTime lastDay, platform::DateTime today);

}  // namespace data
