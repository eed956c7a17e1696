#pragma once
// The one facade through which the game reads and changes the saved player state. It keeps no state of its own
// beyond the level-loop tables and the one-time level shift: every query goes to a record of the player data
// service (DataManager::Current().PlayerService(), read at each call, never cached), and every change ends
// with Save, which only marks the records; the data manager's save loop writes them. Events go to the game
// event hub (flow/GameEventDispatcher.h) when the director has created it. Remote limits come from a
// LocalDataRemoteValues: the built-in values until SetRemoteValues gives another, such as a
// RemoteConfigValues over the remote configuration.
//
// A persistent singleton: LocalDataManager::Instance() finds or makes it. The start-up sequence calls
// Initialize once, after the remote configuration is ready. Times called "stored seconds" count whole seconds
// from Constant::JAN1St1970 (core::TimeManager). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/sdk/AdEvents.h"
#include "data/definitions/Definitions.h"
#include "data/definitions/ResourceData.h"
#include "data/local/LocalDataRemoteValues.h"
#include "data/records/PlayerDataService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "platform/Clock.h"

namespace data {

class BalloonStreakData;

class LocalDataManager final : public core::PersistentSingleton<LocalDataManager> {
 public:
  // The layouts that introduce a mechanic; the level loop never replays them.
  static constexpr int32_t TUT_LEVELS[] = {7, 18, 31, 43, 50, 66, 81, 96, 166, 186, 216, 236, 286};
  // The number of layouts of the older layout set.
  static constexpr int32_t PREVIOUR_VERSION_MAX_LAYOUT_LEVEL = 305;

  ~LocalDataManager() override;

  // ---- Facade, start-up and day rollover ----

  // The player data service; the first use loads the records and starts the save loop.
  PlayerDataService& PlayerService() const;
  // Marks all nine records for saving; writes nothing itself.
  void Save() const;
  // The one-time level shift set-up, then the day-rollover loop: once a second of scaled time, the day and
  // week resets that are due by UTC day (PlayerDataService::ResetDueDayAndWeek). The loop marks nothing and
  // ends with this component. A second call does nothing.
  void Initialize();
  void ResetNewDay(platform::DateTime date) const;
  void ResetNewWeek(platform::DateTime date) const;
  // Where the booster analytics take the current level's play time (whole seconds) and cleared share (whole
  // percent); 0 while unset.
  void SetLevelStatsSources(std::function<int32_t()> playDuration, std::function<int32_t()> clearedProgress);
  // The remote values to read from now on; null restores the built-in values. `values` must outlive its use.
  void SetRemoteValues(const LocalDataRemoteValues* values) { _remote = values ? values : &_builtIn; }

  // ---- Resources and lives ----

  // The amount owned; 0 without an entry. A stored negative amount is repaired to 0 (and saved).
  int64_t GetResource(ResourceType resourceType) const;
  bool IsEnoughResource(ResourceType resourceType, int64_t required) const;
  // Each entry in order: ProgressLevel sets the current level to its amount, every other type is added.
  void AddResources(const std::vector<ResourceData>& resourcesData, ResourceEarnSourceType resourceEarnSourceType,
                    bool updateVisual, bool showEffect, std::string_view packId = {});
  // Adds `value` (minutes for UnlimitedPlayTime); lives are capped at the lives cap, which ends the next-life
  // countdown. Logs coin and booster gains, saves, raises ResourceUpdated (after LivesResourceUpdated for lives).
  void AddResource(ResourceType resourceType, int64_t value, ResourceEarnSourceType resourceEarnSourceType,
                   bool updateVisual, bool showEffect, std::string_view packId = {});
  // Takes `value` away, not below 0; a type never owned is ignored. Logs, saves, raises ResourceUpdated with the
  // requested amount.
  void RemoveResource(ResourceType resourceType, int64_t value, ResourceSpendSourceType resourceSpendSourceType,
                      bool updateVisual, bool showEffect);
  // The lives cap: 5, or 8 with the deluxe pass.
  int32_t MaxLives() const;
  // Lives above the maximum (the deluxe pass that raised it has ended) come down to it; saves and raises
  // LivesResourceUpdated when they did.
  void FitLivesToMaximum();
  bool IsInNotFullLivesStatus() const;
  bool IsInFullLifeStatus() const { return !IsInNotFullLivesStatus(); }
  // An unlimited period is set, also when its end has passed and no reset has cleared it yet.
  bool IsInUnlimitedLivesStatus() const;
  // 1 while in unlimited lives, else 2 (the level record's codes).
  int32_t UnlimitedHeartUserValue() const { return IsInUnlimitedLivesStatus() ? 1 : 2; }
  // Extends the unlimited period by `addedDuration` seconds. A period that is unset or already over starts at
  // now, so time granted late is not lost to the past.
  void AddUnlimitedLivesEndTime(int64_t addedDuration);
  // Shortens a set period by `removedDuration` seconds; with none set, sets its end to now.
  void RemoveUnlimitedLivesEndTime(int64_t removedDuration);
  // End of the unlimited period minus now, in seconds; negative once it is over.
  int64_t GetUnlimitedLivesRemainingTime() const;
  // Clears an unlimited period whose end has come; no event.
  void CheckResetUnlimitedLivesEndTime();
  // The unlimited countdown shown reached zero: clears the period, catches up the next-life countdown, raises
  // LivesResourceUpdated.
  void ResetUnlimitedLivesEndTimeOnTimeRemainCompleted();
  // Seconds until the next life; with no countdown running, starts one now and returns the life period.
  int64_t GetRestoreNextLifeRemainingTime();
  // A next-life countdown runs and has reached its end (CheckResetRestoreNextLifeStartTime would grant).
  bool IsRestoreNextLifeDue() const;
  // A countdown that began after now (the clock was set back) begins again now, so that no wait for a life is
  // longer than one life period. True when it did.
  bool ClampRestoreNextLifeStartTime();
  // Grants the lives of the whole life periods elapsed since the countdown started (while the game was closed or
  // paused): keeps the partly elapsed period while below the cap, else ends the countdown. No event.
  void CheckResetRestoreNextLifeStartTime();
  // One countdown ended: one life more, and the next countdown starts now while below the cap.
  void ResetRestoreNextLifeStartTimeOnTimeRemainCompleted();

  // ---- Level progress and looping ----

  // The saved level number, at least 1; every level rule of the game uses it.
  int32_t RealCurrentLevel() const;
  // Stores max(1, currentLevel).
  void SetCurrentLevel(int32_t currentLevel);
  // The layout to load for the current level (the argument is unused).
  int32_t GetDataCurrentLevel(bool isUsingBase = false);
  // The level number after the one-time shift of players who were past the older set's end when it grew.
  int32_t GetTrueLevelAfterOffset(int32_t level);
  // How many 396-level periods the saved level has gone past layout 405; 0 before.
  int32_t GetLooppedLevelTimes() const;
  // A level number folded into the 396-level loop of saved levels (from layout 10 on), then remapped remotely.
  int32_t GetRealLevel(int32_t level);
  // Decides the one-time shift on the first start of this build and reads it back on later starts; the values
  // live in the preference store.
  void SetupLoopOffset();
  int32_t PreviousVersionMaxLevelOffset() const { return _previourVersionMaxLevelOffset; }
  int32_t LevelSkipOffset() const { return _levelSkipOffset; }
  // The win streak, kept within 0 to Constant::MAX_WIN_STREAK.
  void SetWinStreak(int32_t value);
  int32_t GetWinStreakCount() const;
  int32_t LoseCount() const;
  void SetLoseCount(int32_t value);
  int32_t LoseStreak() const;
  void SetLoseStreak(int32_t value);

  // ---- Purchases, offers and ads ----

  bool HasBoughtRemoveAds() const;
  // Raises GameActionProceeded(BuyRemoveAdsPack).
  void SetUpHasBoughtRemoveAds();
  bool HasBoughtStarterPack() const;
  void SetUpHasBoughtStarterPack();
  bool HasShowStarterPack() const;
  // Stores and saves only when the value changes.
  void SetShowStarterPack(bool value);
  bool HasShowLimitedPack() const;
  void SetShowLimitedPack(bool value);
  int32_t LimitedPackBoughtCount() const;
  bool IsLimitedPackBoughtMax() const;
  // Counts a bought limited pack; the grant's save in the same frame writes it.
  void OnLimitedPackBought();
  platform::DateTime GetTimeLimitedPackEnd() const;
  // Friday or the weekend (UTC), while fewer pinata packs were bought than the remote limit.
  bool IsPinataUnlocked() const;
  int32_t PinataBoughtCount() const;
  int32_t CurrentPinataId() const;
  // Counts a bought pinata pack; no save of its own.
  void OnPinataPackBought();

  bool HasShowPiggyBank() const;
  bool HasBreakPiggy() const;
  int32_t PiggyBankCoin() const;
  bool IsPiggyFull() const;
  // Adds coins up to the remote cap; nothing when the bank is broken or full.
  void AddCoinToPiggyBank(int32_t coins);
  // The piggy-bank purchase: pays out the bank's coins as a purchase gain and marks the bank broken.
  void BreakThePig();
  // Marks the bank broken whatever `value` is.
  void SetBreakPiggyBank(bool value);
  // Marks the bank shown whatever `value` is and raises BreakThePig.
  void SetPiggyShowed(bool value);

  // Extends the no-timer period by `addedDuration` seconds, from now when it is over. Raises ZenModeTimeUpdated.
  void AddNoTimerTime(int64_t addedDuration);
  void RemoveNoTimerTime(int64_t removedDuration);
  // Seconds left of the no-timer period, at least 0.
  int64_t CheckNoTimerRemainingTime() const;
  int32_t IapType() const;
  bool IsNewIapTypeUser() const;
  // The purchase type is 2 (which the record loading gives players who have not paid).
  bool NoTimer() const { return IapType() == 2; }

  platform::DateTime GetSeasonalPackEndTime(SeasonalType type) const;
  bool IsSeasonalSalePackAvailable(SeasonalType type) const;
  bool GetHasShowSeasonalPack(SeasonalType type) const;
  void MarkHasShowSeasonalPack(SeasonalType type);
  int32_t GetSeasonalSalePackBoughtCount(SeasonalType type) const;
  void OnSeasonalSalePackBought(SeasonalType type);

  // Counts rewarded and interstitial impressions; other formats are ignored.
  void OnAdImpression(core::AdFormat format);
  void OnIAPProduct(std::string_view productId, float value);
  int32_t TotalTransactionsCount() const;
  float PlayerECPM() const;
  int32_t CurrentDailyRewardAdsWatched() const;
  // Counts a revive by rewarded ad while below the segment row's daily limit.
  void IncreaseReviveByAds();

  // ---- Settings, one-time flags and audience segment ----

  bool IsMusicEnabled() const;
  void ChangeMusicStatus(bool isEnabled);
  bool IsSFXEnabled() const;
  void ChangeSoundStatus(bool isEnabled);
  bool IsVirationEnabled() const;
  void ChangeVibrationStatus(bool isEnabled);
  bool IsColorBlindEnabled() const;
  void ChangeColorBlindStatus(bool isEnabled);
  const std::string& SelectedLanguage() const;
  void SetSelectedLanguage(std::string_view selectedLanguage);
  bool IsTester() const;
  void SetTesterStatus(bool isTester);

  bool CheckHasShownBoosterUnlockedTutorial(BoosterType type) const;
  void SetShowedBoosterUnlockedTutorialBitmask(BoosterType type);
  bool CheckHasReceivedBoosterTutorialReward(BoosterType type) const;
  void SetHasReceivedBoosterTutorialRewardBitmask(BoosterType type);
  bool CheckHasShowNewFeatureUnlockedModal(GameplayFeatureType type) const;
  void SetShowedNewFeatureUnlockedModalBitmask(GameplayFeatureType type);
  bool CheckHasShowNewMechanicUnlockedModal(GameplayMechanicType type) const;
  void SetShowedNewMechanicUnlockedModalBitmask(GameplayMechanicType type);

  bool CanShowRateUs() const;
  void ApplyRateUsGood();
  void ApplyRateUsBad();
  int32_t NumberOfTimesCloseSoftUpdate() const;
  // Counts a closed soft-update prompt, up to 2.
  void UpdateNumberOfTimesCloseSoftUpdate();
  bool HasReceivedJoinedFacebookReward() const;
  void SetHasReceivedJoinedFacebookReward(bool value);
  int32_t Sessions() const;

  bool HasSegmentedByAdjustOnce() const;
  data::UserSegmentedType UserSegmentedType() const;
  const std::string& SegmentedCampaignName() const;
  // The first segmentation from the attribution campaign; dates the segment with today's local date.
  void SetUpUserSegmentedType(data::UserSegmentedType userSegmentedType, std::string_view campaignName);
  // Stores another type and raises GameActionProceeded(SwitchUserSegmentedType); the same type does nothing.
  void SwitchUserSegmentedType(data::UserSegmentedType switchedUserSegmentedType);
  // A store purchase: dates it with today's local date and moves the player to the matching purchase segment.
  void SetUpLatestIAPPurchasedDate();
  // Moves purchase and blended segments to their ads segment once more whole local days than the segment
  // row's threshold have passed since the last purchase date.
  void CheckSwitchUserSegmentation();
  // The first paid ad of a blended player, when the remote switch is on: a revenue below 0.0047 moves them to
  // blended ads.
  void OnAdPaid(double revenue);

  // ---- The weekly race ----
  // A stage asks the player to win 5, 7 or 9 levels before any bot does. Bots do not play: each needs a time per
  // level drawn around the player's own recent win times and advances by the real time that passes. Every change
  // saves. Nothing here tests whether the race is unlocked; the callers do.

  PlayerMirrowRaceInfoData& MirrowRace() const;
  int32_t CurrentMirrowRaceStage() const;
  // Levels to win in the current stage: 5, 7 or 9.
  int32_t MirrowRaceStageLevelTarget() const;
  int32_t TrueMirrowRaceStageLevelWin() const;
  // The player's count as the progress modal last showed it.
  int32_t CurrentMirrowRaceStageLevelWin() const;
  // The bots' pace base in seconds: the mean of the last win times, at least 60.
  int32_t XFactor() const;
  // The current stage's bots; empty before the first event.
  const std::vector<DriverInfo>& MirrowRaceDrivers() const;
  // Seconds until the weekly event ends; 0 or less once it has.
  int64_t MirrowRaceEventTimeEndInSeconds() const;
  // The stage's start in stored seconds; 0 while it has not started.
  int64_t MirrowRaceStartTime() const;
  bool HasShowMirrowRacePopup() const;
  // Only ever sets the flag.
  void SetHasShowMirrowRacePopup();
  bool HasReceiveMirrowRaceUnlimitedHeart() const;
  // Only ever sets the flag; the weekly reset clears it.
  void SetHasReceiveMirrowRaceUnlimitedHeart();
  bool HasCompletedAllMirrowRaceStageToday() const;
  void SetCompleteAllMirrowRaceStageToday(bool value);
  void CreateNewMirrowRaceData();
  void CreateNewMirrowRaceStage();
  // The stage starts now and each bot draws its time for the first level.
  void StartMirrowRaceStage();
  // Moves the bots on by the time since their last advance. The first bot to reach the target wins the stage and
  // every bot behind it jumps to a random count below the target. Nothing once the stage is decided.
  void UpdateOtherDriverProgress();
  // A won level during a running stage: the bots advance first, and the win counts unless one of them finished.
  // The win time is kept for the bots' pace. False when the stage was already decided or a bot took it now.
  bool TryUpdateMirrowRaceEventOnWin(float lastWinDuration);
  bool IsMirrowRaceStageCompleted() const;
  // A bot reached the target and the player did not.
  bool IsMirrowRaceStageFailed() const;
  // After a claimed stage: the next stage index, wrapping to 0 after the third, which completes the day.
  void MirrowRaceAdvanceToNextStage();
  // The shown counts catch up with the true ones.
  void SyncMirrowRaceDriversLevel();
  // Mends a damaged record (PlayerMirrowRaceInfoData::Repair) and saves when it changed anything.
  void RepairMirrowRace();

  // ---- The weekend balloon streak ----

  // The event's rules over the saved balloon-streak record. From Friday to Sunday (UTC) every level won in a row
  // lifts the streak. The first move of a level puts the streak aside and saves 0, so a level left any way but by
  // a win (given up, replayed, the app closed) loses it; a win puts it back one higher. Milestones are named by
  // their streak. Two streaks are kept: the real one, and the one the balloon last showed, which trails it until
  // the streak modal flies the balloon there.
  class BalloonStreakData {
   public:
    explicit BalloonStreakData(const LocalDataManager& local) : _local(local) {}
    // The saved record.
    PlayerBalloonStreakInfoData& BalloonStreak() const;
    // The stage table: the shipped configuration's, or the one a test set; an empty table before either.
    const data::BalloonStreakData& Table() const;
    void SetTable(const data::BalloonStreakData* table) { _table = table; }
    // The streak of the table's last milestone (0 for an empty table).
    int32_t MaxStreak() const;
    // The streak the balloon shows.
    int32_t CurrentStreak() const;
    // The real streak: wins in a row this event, 0 to Constant::MAX_BALLOON_STREAK.
    int32_t CurrentStreakCached() const;
    int32_t MaxStreakAchieved() const;
    // The start popup of this event has been queued.
    bool HasShowPopup() const;
    bool IsStreakAnimationRequired() const { return CurrentStreak() < CurrentStreakCached(); }
    // Friday to Sunday (UTC), the remote event on, and the player at least at its show level.
    bool IsShowable() const;
    // Showable, and the player at least at the level from which wins count.
    bool IsUnlocked() const;
    // A streak of at least 1 was put aside at this level's first move: giving the level up loses it.
    bool HasStreak() const { return _tempStreakCached > 0; }
    // From now to the next Monday 00:00 UTC strictly after today; never negative.
    platform::Duration EventDuration() const;
    // The balloon has caught up with the real streak.
    void SyncStreakPoint();
    void MarkPopupStartShowed();
    // A won level: the put-aside streak comes back one higher, up to the cap.
    void AddStreak();
    // A replayed level: the streak is gone.
    void ResetStreak();
    // The level's first move: the streak is put aside and the saved streak becomes 0.
    void PreSaveStreak();
    bool IsRewardClaimed(int32_t rewardId) const;
    void MarkRewardClaimed(int32_t rewardId);
    // The rewards still owed from ended events. When the event has ended, the rewards of its reached milestones
    // that were not claimed are summed per type (in order of first appearance), added to what is owed, and the
    // record starts afresh; what is owed stays saved until GrantLastEventReward. False, with the list untouched,
    // when nothing is owed.
    bool TryGetLastEventReward(std::vector<ResourceData>& rewards);
    // Grants what is owed from ended events and forgets it, once; nothing when nothing is owed.
    void GrantLastEventReward();

   private:
    const LocalDataManager& _local;
    const data::BalloonStreakData* _table = nullptr;
    int32_t _tempStreakCached = -1;
  };
  // Made on first use; lives as long as this manager.
  BalloonStreakData& BalloonStreak();

  // ---- The monthly pass record ----

  int32_t BattlePassRewardID() const;
  void SetBattlePassRewardID(int32_t value);
  int32_t BattlePassDeluxeID() const;
  void SetBattlePassDeluxeID(int32_t value);
  int32_t BattlePassBonusPoint() const;
  void SetBattlePassBonusPoint(int32_t value);
  int32_t BattlePassPoint() const;
  void SetBattlePassPoint(int32_t value);
  int32_t BattlePassCachePoint() const;
  void SetBattlePassCachePoint(int32_t value);
  bool HasDeluxe() const;
  void SetHasDeluxe(bool value);
  // The stored start stamp in seconds, as a float.
  float TimeStampBattlePassStartEvent() const;
  platform::DateTime GetTimeStartBattlePass() const;
  void SetTimeStampStartBattlePass(platform::DateTime value);
  int64_t TimeStampBattlePassEndEvent() const;
  platform::DateTime GetTimeEndBattlePass() const;
  void SetTimeStampEndEventBattlePass(platform::DateTime value);
  bool RequestedShowEndBattlePassPopup() const;
  void SetShowEndBattlePassPopup(bool value);
  bool RequestedShowStartBattlePassPopup() const;
  void SetShowStartBattlePassPopup(bool value);
  int32_t CurrentBattlePassConfigID() const;
  void SetCurrentBattlePassConfigID(int32_t value);
  bool HasShownBattleBassStart() const;
  void SetHasShownBattlePassStart(bool value);
  bool HasDirectedBattleBassFirstReward() const;
  void SetHasDirectedBattleBassFirstReward(bool value);
  int32_t BattlePassType() const;
  void SaveBattlePassType(int32_t newType);
  // Claims outside the lists read as not claimed; setting one grows the list to hold it.
  bool IsBattlePassRewardClaimed(int32_t index) const;
  void SetBattlePassRewardClaimed(int32_t index, bool value);
  bool IsBattlePassDeluxeClaimed(int32_t index) const;
  void SetBattlePassDeluxeClaimed(int32_t index, bool value);
  // Both claim lists become `count` unclaimed entries.
  void InitBattlePassRewardClaimed(int32_t count);
  // The rewards an ended pass still owes, kept (and saved) until the end popup hands them over.
  const std::vector<ResourceData>& PendingBattlePassRewards() const;
  void SetPendingBattlePassRewards(std::vector<ResourceData> rewards);

 private:
  PlayerData& Player() const { return PlayerService().Player(); }
  int64_t& Amount(ResourceType type) const;
  void LogBoosterGain(ResourceType type, int64_t value, ResourceEarnSourceType source) const;
  void LogCoinGain(int64_t value, ResourceEarnSourceType source, std::string_view packId) const;
  void LogCoinSpend(int64_t value, ResourceSpendSourceType source) const;
  void RaiseLivesUpdated() const;
  void RaiseGameAction(GameActionType action) const;
  void SetOneTimeBit(int32_t PlayerBasicInfoData::* mask, int32_t value);
  bool HasOneTimeBit(int32_t PlayerBasicInfoData::* mask, int32_t value) const;
  const std::vector<int32_t>& LevelLoop();
  const std::vector<int32_t>& PreviousLevelLoop();
  engine::Task<> CheckToResetNewDay(engine::CancellationToken token);

  std::vector<int32_t> _levelLoopWithoutTut;
  std::vector<int32_t> _prevlevelLoopWithoutTut;
  int32_t _previourVersionMaxLevelOffset = 0;
  int32_t _levelSkipOffset = 0;
  LocalDataRemoteValues _builtIn;
  const LocalDataRemoteValues* _remote = &_builtIn;
  std::function<int32_t()> _playDuration;
  std::function<int32_t()> _clearedProgress;
  std::unique_ptr<engine::CancellationSource> _rollover;
  std::unique_ptr<BalloonStreakData> _balloonStreak;
};

}  // namespace data
