#pragma once
// The monthly pass: an event from the first to the last day of a calendar month. Wins earn points; every stage of
// the month's table unlocks a free reward and a deluxe one, the latter only with the deluxe pass. When the month
// ends, whatever was reached and not claimed is collected for the player, kept in the pass record and handed over
// behind the end popup, and a new month starts with a table picked at random.
//
// The manager owns the event's timing, points, stage arithmetic and the deluxe purchase; the pass modal, the home
// button and the popups are its views. Every moment is a UTC moment; the month is the device's local one.
#include <cstdint>
#include <vector>

#include "data/config/GameConfigData.h"
#include "data/definitions/Definitions.h"
#include "data/definitions/ResourceData.h"
#include "engine/async/Task.h"
#include "flow/BaseManager.h"
#include "platform/Clock.h"

namespace liveops {

class BattlePassButton;
class BattlePassModal;

class BattlePassManager final : public flow::BaseManager {
 public:
  void Initialize(engine::CancellationToken token) override;

  // ---- The record, through the local data facade ----
  int32_t BattlePassPoint() const;       // points the modal has shown
  int32_t BattlePassCachePoint() const;  // points earned in the running event
  int32_t BattlePassBonusPoint() const;
  bool HasDeluxePass() const;

  // Below the remote unlock level: no points, no modal from the button, no popups.
  bool IsLevelLocked() const;
  // From the remote pre-unlock level on the home button shows (locked, with its level, until the unlock level).
  bool IsShowHomeButton() const;
  // The remote theme of this month.
  data::BattlePassType BattlePassType() const;
  // The end of the running event minus now; negative after the end.
  platform::Duration EventDuration() const;
  // The record's start minus now (the start is never written, so this is in the past).
  platform::Duration WaitDuration() const;
  platform::DateTime StartTime() const;
  platform::DateTime EndTime() const { return _endTime; }
  // The table in use; an empty table before the configuration is loaded.
  const data::BattlePassData& Data() const;
  int32_t StageCount() const { return int32_t(Data().stages.size()); }

  BattlePassButton* HomeButton() const;
  BattlePassModal* BattlePassModalView() const;
  int32_t CountFXReceive() const { return _countFXReceive; }
  int32_t CurrentStageIndex = 0;  // written by the modal's refresh
  bool IsBuyBattlePassFromLosePanel() const { return _isBuyBPFromLosePanel; }
  // True while the start-up preload opens the modal: the modal then builds its rows and shows nothing.
  bool IsPreloading() const { return _preloading; }

  // ---- Operations ----

  // The renewal check, once a second from the home button's loop.
  void CheckEvent();
  // Points of a win (5 times the level's multiplier), or of the cheat panel.
  void AddBattlePassPoint(int32_t point);
  // totalPoint and point of a stage; an index past the end reads the last stage, one below 0 the first.
  int32_t GetRequirePointAtStage(int32_t stage) const;
  int32_t GetPointAtStage(int32_t stage) const;
  // The first stage whose totalPoint is above point; the last stage when there is none.
  int32_t GetCurrentStageFromPoint(int32_t point) const;
  // How much of its current stage point fills, 0 to 1; 1 past the last stage.
  float GetCurrentProcessPercentage(int32_t point) const;
  bool IsCompletedBattlePass() const;
  // The modal has started to show the new points.
  void AddCacheKeyToBattlePass();
  // The deluxe pass, bought or given: its first deluxe reward comes claimed, and lives go up to eight.
  void BuyDeluxe();
  // Hands the ended event's collected rewards over through the reward chest; nothing when none wait.
  void ShowClaimRemainReward();
  // Whether an ended event's rewards wait for their popup.
  bool HasPendingRewards() const;
  // After a claim: the modal's rows and the home button's badge.
  void Refresh();
  void UpdateButtonHome();
  void ResetCountFx() { _countFXReceive = 0; }
  // Opens the pass modal once ahead of its first use, without touching the record.
  engine::Task<> PreloadBattlePassModal();
  void SetMainPanel(BattlePassModal* modal);
  void SetHomeButton(BattlePassButton* button);
  void SetBuyBPFromLosePanel(bool value) { _isBuyBPFromLosePanel = value; }
  void ShowStartEventPanel();
  void ShowEndEventPanel();

  // ---- Cheats ----
  void ResetClaim();
  // Ends the event now, so that the next check renews it.
  void EndEvent();

  // The end of an event made at localNow: 23:59:59 of the last day of its local month, read as UTC; when that has
  // passed in UTC already, the end of the month a week later.
  static platform::DateTime EventEndFor(platform::DateTime localNow, platform::DateTime utcNow);
  // The rewards a table owes at its end: reached stages' unclaimed rewards (deluxe ones with the pass), the bonus
  // chest's coins with the pass, merged by type in order of first appearance.
  static std::vector<data::ResourceData> RemainingRewards(const data::BattlePassData& table, int32_t cachePoint,
                                                          bool hasDeluxe, int32_t bonusPoint,
                                                          const std::vector<bool>& freeClaimed,
                                                          const std::vector<bool>& deluxeClaimed);

 private:
  void LoadEvent();
  void CreateEvent();
  void ClaimRemainRewards();
  // Makes the record fit the table in use: claim lists padded or cut to its stage count.
  void FitRecordToTable();
  void ComputeTotal();

  const data::BattlePassData* _battlePassData = nullptr;
  int32_t _totalPointBattlePassData = 0;
  platform::DateTime _endTime;
  int32_t _countFXReceive = 0;
  engine::Weak<BattlePassButton> _homeButton;
  engine::Weak<BattlePassModal> _battlePassModal;
  bool _isBuyBPFromLosePanel = false;
  bool _preloading = false;
};

// The director's pass manager, or null.
BattlePassManager* PassManager();

// The countdown text of the pass: the time left while the event runs, else "Next event in: " and the wait.
std::string PassCountdownText(const BattlePassManager& manager);

}  // namespace liveops
