/*
 * Runs the pass on a record in LocalDataManager plus a cached table pointer, point total and end
 * moment. Initialize loads or renews the event through LoadEvent, and CheckEvent repeats the
 * expiry test later; both renew through CreateEvent, which moves unclaimed rewards to a pending
 * list before it resets the record. Earned points go to the cache point, and
 * AddCacheKeyToBattlePass copies them to the shown point. ComputeTotal has to follow a change of
 * table, because the point checks compare against its sum.
 */
#include "liveops/BattlePassManager.h"

#include <algorithm>

#include "core/CoreState.h"
#include "core/time/TimeManager.h"
#include "core/ui/InputBlocker.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "liveops/pass/BattlePassButton.h"
#include "liveops/pass/BattlePassModal.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/navigation/ScreenNavigator.h"

namespace liveops {

using platform::DateTime;
using platform::Duration;

namespace {

data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }

const data::BattlePassConfigData& Config() { return data::FirebaseManager::Instance().BattlePassConfig(); }

const data::GameConfigData* Tables() { return core::Of<data::GameConfig>().Instance(); }

const data::BattlePassData& EmptyTable() {
  static const data::BattlePassData empty;
  return empty;
}

// An index beyond the list counts as unclaimed, so a claim list shorter than the table cannot
// cause an out-of-range read.
bool Claimed(const std::vector<bool>& claims, size_t index) { return index < claims.size() && claims[index]; }

// 23:59:59 of the last day of the given month, as a UTC moment.
DateTime EndOfMonth(int year, int month) {
  // Stepping back one second from the first of the next month gives the right day for each month
  // length: for February 2024 it goes from 1 March 00:00:00 to 29 February 23:59:59. December has
  // to move into the next year.
  DateTime first = month == 12 ? DateTime::Utc(year + 1, 1, 1) : DateTime::Utc(year, month + 1, 1);
  return first - std::chrono::seconds(1);
}

void OpenModal(std::string_view key) {
  if (!ui::ScreenNavigator::Exists() || !engine::Runtime::Current().world().HasTemplate(key)) return;
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}));
}

}  // namespace

BattlePassManager* PassManager() {
  return dynamic_cast<BattlePassManager*>(flow::GameDirector::GetBattlePassManager());
}

std::string PassCountdownText(const BattlePassManager& manager) {
  Duration left = manager.EventDuration();
  if (left > Duration::zero()) return core::DayHourMinute(left);
  return "Next event in: " + core::DayHourMinute(manager.WaitDuration());
}

// ---- State ----------------------------------------------------------------------------------------------------------

int32_t BattlePassManager::BattlePassPoint() const { return Local().BattlePassPoint(); }
int32_t BattlePassManager::BattlePassCachePoint() const { return Local().BattlePassCachePoint(); }
int32_t BattlePassManager::BattlePassBonusPoint() const { return Local().BattlePassBonusPoint(); }
bool BattlePassManager::HasDeluxePass() const { return Local().HasDeluxe(); }

bool BattlePassManager::IsLevelLocked() const { return Local().RealCurrentLevel() < Config().LevelUnlock(); }
bool BattlePassManager::IsShowHomeButton() const { return Local().RealCurrentLevel() >= Config().PreLevelUnlock(); }
data::BattlePassType BattlePassManager::BattlePassType() const { return Config().Type(core::TimeManager::Now()); }
Duration BattlePassManager::EventDuration() const { return _endTime - core::TimeManager::Now(); }
Duration BattlePassManager::WaitDuration() const { return StartTime() - core::TimeManager::Now(); }
DateTime BattlePassManager::StartTime() const { return Local().GetTimeStartBattlePass(); }
const data::BattlePassData& BattlePassManager::Data() const {
  return _battlePassData ? *_battlePassData : EmptyTable();
}
BattlePassButton* BattlePassManager::HomeButton() const { return _homeButton.Get(); }
BattlePassModal* BattlePassManager::BattlePassModalView() const { return _battlePassModal.Get(); }
void BattlePassManager::SetMainPanel(BattlePassModal* modal) {
  _battlePassModal = modal ? engine::Weak<BattlePassModal>(*modal) : engine::Weak<BattlePassModal>();
}
void BattlePassManager::SetHomeButton(BattlePassButton* button) {
  _homeButton = button ? engine::Weak<BattlePassButton>(*button) : engine::Weak<BattlePassButton>();
}

// ---- The event ------------------------------------------------------------------------------------------------------

void BattlePassManager::Initialize(engine::CancellationToken token) {
  BaseManager::Initialize(token);
  // The pass modal blocks input while it plays new points; the blocker lives with the scene from its start.
  core::ScreenInteractionBlocker::Instance();
  LoadEvent();
  if (!_homeButton)
    if (BattlePassButton* button = engine::Runtime::Current().world().FindObjectOfType<BattlePassButton>(true))
      SetHomeButton(button);
}

void BattlePassManager::LoadEvent() {
  data::LocalDataManager& local = Local();
  if (!Tables()) return;
  if (local.TimeStampBattlePassEndEvent() > 10) {
    _endTime = local.GetTimeEndBattlePass();
    _battlePassData = Tables()->GetBattlePassByID(local.CurrentBattlePassConfigID());
    if (core::TimeManager::Now() > _endTime) {
      // CreateEvent still needs the old table id in the record here, because it collects that
      // event's unclaimed rewards by it.
      CreateEvent();
      local.SetShowStartBattlePassPopup(true);
    } else if (!_battlePassData || _battlePassData->stages.empty()) {
      // The tables changed under a running event: it cannot be read, so a new one starts in its place.
      engine::LogWarning("pass table {} is gone; a new event starts", local.CurrentBattlePassConfigID());
      // With -1 in the record CreateEvent takes the first-event path: it collects no rewards and
      // asks for no end popup for a table that cannot be read.
      local.SetCurrentBattlePassConfigID(-1);
      CreateEvent();
    }
  } else {
    CreateEvent();
  }
  // A continuing event skips CreateEvent, so its claim lists still have to be matched to the
  // current stage count and its total has to be summed here.
  FitRecordToTable();
  ComputeTotal();
}

void BattlePassManager::CheckEvent() {
  data::LocalDataManager& local = Local();
  if (!Tables() || local.TimeStampBattlePassEndEvent() <= 10) return;
  _endTime = local.GetTimeEndBattlePass();
  if (core::TimeManager::Now() <= _endTime) return;
  CreateEvent();
  local.SetShowStartBattlePassPopup(true);
  ComputeTotal();
}

DateTime BattlePassManager::EventEndFor(DateTime localNow, DateTime utcNow) {
  DateTime end = EndOfMonth(localNow.Year(), localNow.Month());
  // This happens only where local time is behind UTC. For an event made on 31 January 2024 at
  // 20:00 in UTC-5 it is already 1 February 01:00 UTC, so 31 January 23:59:59 has passed; seven
  // days later is 7 February, and the end becomes 29 February 23:59:59.
  if (end < utcNow) {
    DateTime later = end + std::chrono::days(7);
    end = EndOfMonth(later.Year(), later.Month());
  }
  return end;
}

void BattlePassManager::CreateEvent() {
  data::LocalDataManager& local = Local();
  const data::GameConfigData* tables = Tables();
  if (!tables) return;
  if (local.CurrentBattlePassConfigID() == -1) {
    local.SetShowStartBattlePassPopup(true);
  } else {
    // This has to come before the resets below: it reads the old table id, cache point, bonus
    // points, deluxe flag and claim lists, which are overwritten further down.
    ClaimRemainRewards();
    local.SetShowEndBattlePassPopup(true);
  }
  DateTime now = core::TimeManager::Now();
  _endTime = EventEndFor(platform::Clock::ToLocal(now), now);
  const data::BattlePassData& table = tables->GetRandomBattlePass(engine::Runtime::Current().random());
  _battlePassData = &table;
  local.SetTimeStampEndEventBattlePass(_endTime);
  local.SetCurrentBattlePassConfigID(table.eventID);
  local.InitBattlePassRewardClaimed(int32_t(table.stages.size()));
  local.SetBattlePassPoint(0);
  local.SetBattlePassCachePoint(0);
  local.SetBattlePassBonusPoint(0);
  local.SetHasDeluxe(false);
  local.FitLivesToMaximum();  // the deluxe month's extra lives go with it
  local.SetHasDirectedBattleBassFirstReward(false);
  ComputeTotal();
  if (BattlePassModal* modal = _battlePassModal.Get()) modal->InitPanel();
}

std::vector<data::ResourceData> BattlePassManager::RemainingRewards(const data::BattlePassData& table,
                                                                    int32_t cachePoint, bool hasDeluxe,
                                                                    int32_t bonusPoint,
                                                                    const std::vector<bool>& freeClaimed,
                                                                    const std::vector<bool>& deluxeClaimed) {
  std::vector<data::ResourceData> collected;
  // With stage totals 10, 30 and 60 and 30 cached points, the first two stages count as reached,
  // since equal points are enough. If the free reward of the first is claimed, only the second's
  // is owed, and with the deluxe pass also whichever of the two deluxe rewards are unclaimed.
  for (size_t i = 0; i < table.stages.size(); ++i) {
    const data::BattlePassStage& stage = table.stages[i];
    if (stage.totalPoint > cachePoint) continue;
    if (!Claimed(freeClaimed, i)) collected.insert(collected.end(), stage.rewards.begin(), stage.rewards.end());
    if (hasDeluxe && !Claimed(deluxeClaimed, i))
      collected.insert(collected.end(), stage.deluxeRewards.begin(), stage.deluxeRewards.end());
  }
  if (hasDeluxe) {
    using Chest = data::BattlePassData::BonusChest;
    // The division comes first, so only full steps of POINT_STAGE_REQUIRED pay and the remainder
    // is dropped: two and a half steps give 2 * COIN_PER_STAGE.
    collected.push_back({data::ResourceType::Coin, bonusPoint / Chest::POINT_STAGE_REQUIRED * Chest::COIN_PER_STAGE});
  }
  std::vector<data::ResourceData> merged;
  for (const data::ResourceData& entry : collected) {
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&](const data::ResourceData& m) { return m.resourceType == entry.resourceType; });
    if (same == merged.end()) {
      merged.push_back(entry);
    } else {
      same->amount += entry.amount;
    }
  }
  return merged;
}

void BattlePassManager::ClaimRemainRewards() {
  data::LocalDataManager& local = Local();
  const data::GameConfigData* tables = Tables();
  const data::BattlePassData* ended = tables ? tables->GetBattlePassByID(local.CurrentBattlePassConfigID()) : nullptr;
  if (!ended) return;
  const data::PlayerBattlePassData& record = *local.PlayerService().Player().BattlePass();
  // The earned cache points decide here, not the shown ones, so stages reached but not yet
  // displayed in the modal are still owed.
  std::vector<data::ResourceData> owed =
      RemainingRewards(*ended, local.BattlePassCachePoint(), local.HasDeluxe(), local.BattlePassBonusPoint(),
                       record.BattlePassRewardClaimed, record.BattlePassDeluxeClaimed);
  // An earlier month's rewards that never reached their popup stay owed beside this month's.
  std::vector<data::ResourceData> pending = local.PendingBattlePassRewards();
  for (const data::ResourceData& entry : owed) {
    auto same = std::find_if(pending.begin(), pending.end(),
                             [&](const data::ResourceData& m) { return m.resourceType == entry.resourceType; });
    if (same == pending.end()) {
      pending.push_back(entry);
    } else {
      same->amount += entry.amount;
    }
  }
  local.SetPendingBattlePassRewards(std::move(pending));
}

bool BattlePassManager::HasPendingRewards() const { return !Local().PendingBattlePassRewards().empty(); }

void BattlePassManager::ShowClaimRemainReward() {
  if (!HasPendingRewards()) return;
  std::vector<data::ResourceData> rewards = Local().PendingBattlePassRewards();
  // The grant reads the pending list again at the moment it runs instead of using the copy taken
  // above, which only feeds the animation. A second call therefore finds the list empty and adds
  // nothing.
  auto grant = [] {
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    std::vector<data::ResourceData> owed = local.PendingBattlePassRewards();
    if (owed.empty()) return;  // already handed over
    // Cleared in the same save as the grant, so a quit on either side of it neither loses nor doubles them.
    local.SetPendingBattlePassRewards({});
    local.AddResources(owed, data::ResourceEarnSourceType::BattlePass, true, true);
  };
  presentation::VorlaxSystem* system = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = system ? system->UIFXSystem() : nullptr;
  if (!fx) {
    grant();
    return;
  }
  fx->TweenRewards(std::move(rewards), 0, true, true, grant);
}

void BattlePassManager::FitRecordToTable() {
  if (!_battlePassData) return;
  data::PlayerBattlePassData& record = *Local().PlayerService().Player().BattlePass();
  size_t count = _battlePassData->stages.size();
  if (record.BattlePassRewardClaimed.size() == count && record.BattlePassDeluxeClaimed.size() == count) return;
  // Growing fills the new entries with false, so added stages start unclaimed; claims of kept
  // stages stay at their index, and shrinking drops those past the end.
  record.BattlePassRewardClaimed.resize(count, false);
  record.BattlePassDeluxeClaimed.resize(count, false);
  Local().Save();
}

void BattlePassManager::ComputeTotal() {
  // Sums each stage's own point, not the cumulative totalPoint; with points 10, 20 and 30 the
  // total is 60. Without a table it is 0.
  _totalPointBattlePassData = 0;
  for (const data::BattlePassStage& stage : Data().stages) _totalPointBattlePassData += stage.point;
}

// ---- Points and stages ----------------------------------------------------------------------------------------------

void BattlePassManager::AddBattlePassPoint(int32_t point) {
  if (IsLevelLocked() || !_battlePassData) return;
  int32_t cache = BattlePassCachePoint();
  // Once the total is reached further points are ignored, but the addition that gets there is not
  // cut, so the cached value can end above the total.
  if (cache >= _totalPointBattlePassData) return;
  int32_t old = GetCurrentStageFromPoint(cache);
  cache += point;
  Local().SetBattlePassCachePoint(cache);
  ++_countFXReceive;
  // With stage totals 10, 30 and 60, going from 5 to 35 points moves the current stage from 0 to
  // 2. completed becomes 1, the index of the last finished stage, and exceeds old - 1 = -1, so one
  // milestone is sent even though two stages were passed.
  int32_t completed = cache < _totalPointBattlePassData ? GetCurrentStageFromPoint(cache) - 1 : StageCount();
  if (old - 1 < completed)
    data::AppEventTracker::Feature_Track_Milestone(data::AppEventTracker::Feature::_battle_pass,
                                                   data::AppEventTracker::Placement::NONE, completed, 0);
}

int32_t BattlePassManager::GetRequirePointAtStage(int32_t stage) const {
  const auto& stages = Data().stages;
  // std::clamp requires that its lower bound does not exceed the upper one, and an empty table
  // would give 0 and -1.
  if (stages.empty()) return 0;
  return stages[size_t(std::clamp(stage, 0, int32_t(stages.size()) - 1))].totalPoint;
}

int32_t BattlePassManager::GetPointAtStage(int32_t stage) const {
  const auto& stages = Data().stages;
  if (stages.empty()) return 0;
  return stages[size_t(std::clamp(stage, 0, int32_t(stages.size()) - 1))].point;
}

int32_t BattlePassManager::GetCurrentStageFromPoint(int32_t point) const {
  const auto& stages = Data().stages;
  // Totals 10, 30 and 60 map 9 points to stage 0, 10 to stage 1 and 60 to the last stage, 2. This
  // relies on totalPoint rising from stage to stage. An empty table gives 0.
  for (size_t i = 0; i < stages.size(); ++i)
    if (stages[i].totalPoint > point) return int32_t(i);
  return std::max(0, int32_t(stages.size()) - 1);
}

// Takes the stages' own points off one by one. With 10, 20 and 30, 15 points leave 5 in the second
// stage, so the result is 5 / 20 = 0.25. For points of 0 or more the divisor is above zero, since
// a stage that needs nothing is passed over.
float BattlePassManager::GetCurrentProcessPercentage(int32_t point) const {
  int32_t left = point;
  for (const data::BattlePassStage& stage : Data().stages) {
    if (stage.point > left) return float(left) / float(stage.point);
    left -= stage.point;
  }
  return 1.0f;
}

bool BattlePassManager::IsCompletedBattlePass() const {
  // Without the table test an unloaded pass would have a total of 0 and count as completed.
  return _battlePassData && BattlePassCachePoint() >= _totalPointBattlePassData;
}

void BattlePassManager::AddCacheKeyToBattlePass() { Local().SetBattlePassPoint(BattlePassCachePoint()); }

// ---- Deluxe ---------------------------------------------------------------------------------------------------------

void BattlePassManager::BuyDeluxe() {
  data::LocalDataManager& local = Local();
  local.SetHasDeluxe(true);
  // The claimed mark on stage 0 also keeps RemainingRewards from handing out its deluxe reward at
  // the end of the event.
  local.SetBattlePassDeluxeClaimed(0, true);
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->LivesResourceUpdated.Raise();
  if (BattlePassModal* modal = _battlePassModal.Get()) modal->Refresh();
  if (BattlePassButton* button = _homeButton.Get()) button->CheckClaimable();
}

// ---- Views ----------------------------------------------------------------------------------------------------------

void BattlePassManager::Refresh() {
  if (BattlePassModal* modal = _battlePassModal.Get()) modal->Refresh();
  if (BattlePassButton* button = _homeButton.Get()) button->CheckClaimable();
}

void BattlePassManager::UpdateButtonHome() {
  if (BattlePassButton* button = _homeButton.Get()) button->UpdateUI();
}

engine::Task<> BattlePassManager::PreloadBattlePassModal() {
  std::string_view key = data::Constant::GetBattlePassModal(int32_t(BattlePassType()));
  if (!ui::ScreenNavigator::Exists() || !engine::Runtime::Current().world().HasTemplate(key)) co_return;
  _preloading = true;
  // The destructor resets the flag on each way out, including an exception or a destroyed
  // coroutine, and the weak reference covers a manager that went away during a wait.
  struct Done {
    engine::Weak<BattlePassManager> self;
    ~Done() {
      if (BattlePassManager* manager = self.Get()) manager->_preloading = false;
    }
  } done{engine::Weak<BattlePassManager>(*this)};
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key), .animate = false}));
  engine::Weak<BattlePassManager> self(*this);
  // A modal that never registers (its push was skipped) gives up after a few seconds of frames.
  for (int frame = 0; frame < 600; ++frame) {
    // Fetched anew each frame, since the manager can be destroyed while the coroutine waits; the
    // loop ends when SetMainPanel has stored a modal or 600 frames have passed.
    BattlePassManager* manager = self.Get();
    if (!manager || manager->_battlePassModal) break;
    co_await engine::NextFrame();
  }
  BattlePassManager* manager = self.Get();
  if (!manager) co_return;
  // The preloading flag is still set during this close and the short delay after it; Done clears
  // it only when the coroutine ends.
  if (BattlePassModal* modal = manager->_battlePassModal.Get()) modal->Close(false);
  co_await engine::Delay(0.1f);
}

void BattlePassManager::ShowStartEventPanel() {
  OpenModal(data::Constant::GetBattlePassStartModal(int32_t(BattlePassType())));
}

void BattlePassManager::ShowEndEventPanel() {
  OpenModal(data::Constant::GetBattlePassEndModal(Local().BattlePassType()));
}

// ---- Cheats ---------------------------------------------------------------------------------------------------------

void BattlePassManager::ResetClaim() {
  Local().InitBattlePassRewardClaimed(StageCount());
  Refresh();
}

void BattlePassManager::EndEvent() {
  // Written to both the member and the record, because CheckEvent reloads the end from the record;
  // the renewal comes at a check after this moment.
  _endTime = core::TimeManager::Now();
  Local().SetTimeStampEndEventBattlePass(_endTime);
}

}  // namespace liveops
