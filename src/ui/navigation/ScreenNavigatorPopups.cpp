// The popup queues and the level's own popups of the navigator.
#include "board/grid/GridAdGroupEntity.h"
#include "core/time/TimeManager.h"
#include "core/ui/InputBlocker.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/definitions/FeatureUnlock.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/NewMechanicModal.h"
#include "liveops/BattlePassManager.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/balloon/WinStreakModals.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/UiServices.h"
#include "ui/navigation/Modal.h"
#include "ui/navigation/ScreenNavigator.h"

namespace ui {

using engine::Task;
using engine::Weak;

namespace {

// Keeps the loaded window of a display when it waits to be closed.
struct Kept {
  // A raw pointer into the loaded window, valid only while the modal handle below still resolves.
  // Test that handle before using it.
  IAwaitableModal* awaitable = nullptr;
  Weak<ModalBase> modal;
};

// The pass's theme of the remote configuration for this month.
data::BattlePassType PassType() {
  // The theme is worked out from the present time at each call, so a rule and the display it
  // queued each ask for it anew.
  return data::FirebaseManager::Instance().BattlePassConfig().Type(core::TimeManager::Now());
}

void TrackPopupView(data::AppEventTracker::Feature feature) {
  data::AppEventTracker::Feature_Track_ViewPopUp(feature, true);
}

// A missing effect system counts as no chest, so a popup queue never waits for a chest that
// nothing could close.
bool RewardChestShown() {
  presentation::VorlaxSystem* system = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = system ? system->UIFXSystem() : nullptr;
  return fx && fx->IsRewardChestShown();
}

}  // namespace

// ---- Queue runs -------------------------------------------------------------------------------------------------

Task<> ScreenNavigator::RunPopupQueueAsync(std::function<void(ScreenNavigator&)> rules, bool hardWarningFirst) {
  _isWaitingForPopupToFinish = true;
  // Clearing in a destructor covers every way out of the coroutine: the normal end, a failing
  // popup and cancellation. The handle is weak because the frame may be destroyed after the
  // navigator.
  struct Clear {
    Weak<ScreenNavigator> navigator;
    ~Clear() {
      if (ScreenNavigator* n = navigator.Get()) n->_isWaitingForPopupToFinish = false;
    }
  } clear{Weak<ScreenNavigator>(*this)};
  // Level-start and menu runs share this one queue, and a cancelled run can leave entries behind.
  // They are dropped before the new rules add theirs.
  _awaitablePopupDisplayActionsQueue.clear();
  // The rules run to their end without yielding, so the whole queue is decided from one state of
  // the saved data. The popups themselves open later, which is why some flags are written on
  // queueing and others only on display.
  if (rules) rules(*this);
  if (hardWarningFirst) co_await CheckShowingHardLevelWarningPanelAsync();
  while (!_awaitablePopupDisplayActionsQueue.empty()) {
    // The entry is taken off the queue before it is awaited, so the queue may change while the
    // popup is open. The local copy keeps the callable and its captures alive until its task ends,
    // and entries added meanwhile are still shown because the loop tests the queue again.
    AwaitablePopupDisplayAction action = std::move(_awaitablePopupDisplayActionsQueue.front());
    _awaitablePopupDisplayActionsQueue.pop_front();
    // An empty entry is passed over, since calling an empty std::function throws.
    if (action) co_await action();
    // A popup that handed its rewards over in the chest has closed, but the chest is still up: the next popup
    // waits for it rather than opening under it.
    co_await engine::WaitUntil([] { return !RewardChestShown(); });
  }
}

Task<> ScreenNavigator::DisplayPopupAsync(std::string key, std::shared_ptr<ModalData> data,
                                          std::function<void()> afterLoad) {
  // The test comes before LoadModal because a push without a template fails, and that failure
  // would end the whole queue run. Returning here also leaves afterLoad uncalled, so nothing is
  // marked as shown.
  if (!engine::Runtime::Current().world().HasTemplate(key)) {
    engine::LogInfo("popup '{}' skipped: it has no template", key);
    co_return;
  }
  // Shared between this frame and the load callback, so neither depends on the other's lifetime.
  // It stays empty when LoadModal skips the push because the modal is already on top.
  auto kept = std::make_shared<Kept>();
  WindowOptions options{.key = key, .onLoaded = [kept](engine::Window& window) {
                          kept->awaitable = dynamic_cast<IAwaitableModal*>(&window);
                          if (auto* modal = dynamic_cast<ModalBase*>(&window)) kept->modal = *modal;
                        }};
  co_await LoadModal(std::move(options), std::move(data));
  // Runs once LoadModal has completed but before the wait for closing, so a shown flag is written
  // even if the player quits with the popup still open. A failed push never gets this far.
  if (afterLoad) afterLoad();
  // The weak handle guards the raw pointer: if the modal has already gone there is nothing to wait
  // for. A modal that is not awaitable ends the display at once, and the queue goes on to its next
  // entry.
  if (kept->awaitable && kept->modal) co_await kept->awaitable->WaitAsync();
}

void ScreenNavigator::AddLevelStartRules() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::ConfigDataManager& config = data::ConfigDataManager::Instance();
  // May be empty when no level is loaded. The context then carries a null level, and the unlock
  // test has to cope with that.
  const std::optional<data::LevelData>& loaded = config.CurrentLoadedLevelData();
  data::MechanicUnlockContext context{.layoutLevel = local.GetDataCurrentLevel(),
                                      .level = loaded ? &*loaded : nullptr,
                                      .tileAdsEnabled = data::FirebaseManager::Instance().TileAdsEnabled()};
  for (data::GameplayMechanicType mechanic : _gameplayMechanicTypes) {
    // The shown bit is written by the display, not here. A mechanic whose popup was still queued
    // when the run was cancelled is therefore queued again at the next level start.
    if (!data::IsNewMechanicUnlocked(mechanic, context) || local.CheckHasShowNewMechanicUnlockedModal(mechanic))
      continue;
    Enqueue([this, mechanic] { return DisplayNewMechanicUnlockedModalAsync(mechanic); });
  }
  // The queue is first in, first out, so the booster tutorials come after the new mechanics and
  // before the rate-us popup. The hook is empty until the in-level screen sets it.
  if (boosterTutorialRule) boosterTutorialRule(*this);
  if (local.CanShowRateUs() && data::Constant::CheckIsAtLevelCanShowRateUs(local.RealCurrentLevel()))
    Enqueue([this] { return DisplayRateUsPopupAsync(); });
}

Task<> ScreenNavigator::RunLevelStartQueue() {
  // The queue shows the hard-level warning itself only for a level of one stage. With a StageCount
  // of 2 the flag is false and the run goes straight to the popups.
  co_await RunPopupQueueAsync([](ScreenNavigator& self) { self.AddLevelStartRules(); },
                              data::ConfigDataManager::StageCount == 1);
}

void ScreenNavigator::CheckToShowGameScreenAwaitablePopUps() {
  // The queue needs a token of the present level, so that ResetLevelFlow can end it when that
  // level is left. The source is created here if no reset has made one yet.
  if (!_levelFlow) _levelFlow.emplace();
  engine::Spawn(RunLevelStartQueue(), _levelFlow->Token());
}

Task<> ScreenNavigator::DisplayNewMechanicUnlockedModalAsync(data::GameplayMechanicType mechanic) {
  // The mechanic's bit is set from afterLoad, so a modal without a template leaves it unset and
  // can still be announced once the template exists.
  co_await DisplayPopupAsync(
      "prefab_modal_new_mechanic", std::make_shared<levelui::NewMechanicModalData>(mechanic, nullptr),
      [mechanic] { data::LocalDataManager::Instance().SetShowedNewMechanicUnlockedModalBitmask(mechanic); });
}

Task<> ScreenNavigator::DisplayRateUsPopupAsync() { co_await DisplayPopupAsync("prefab_modal_rate_us"); }

Task<> ScreenNavigator::PreloadWinStreakModal() {
  constexpr const char* key = "prefab_modal_winstreak";
  if (!engine::Runtime::Current().world().HasTemplate(key)) co_return;
  auto kept = std::make_shared<Kept>();
  // Marked as a preload, so that the unseen opening neither flies the balloon (which would spend the climb the
  // player has not seen) nor touches the banner.
  auto preload = std::make_shared<liveops::WinStreakModalData>();
  preload->IsPreloaded = true;
  co_await LoadModal({.key = key,
                      .onLoaded =
                          [kept](engine::Window& window) {
                            // Filled only by a push that really took place. If the modal was
                            // already open and the push was skipped, the handle stays empty and
                            // the close below does not touch the player's modal.
                            if (auto* modal = dynamic_cast<ModalBase*>(&window)) kept->modal = *modal;
                          }},
                     std::move(preload));
  // Gives the modal a short time on the stack before it is closed again. The token ends the wait
  // with the navigator.
  co_await engine::Delay(0.1f, engine::TimeKind::Scaled, DestroyToken());
  if (ModalBase* modal = kept->modal.Get()) modal->Close(false);
}

// ---- The menu's popups ------------------------------------------------------------------------------------------

bool ScreenNavigator::EnqueueBuilt(std::string_view key, AwaitablePopupDisplayAction display) {
  // Checked while the rules run, so that the caller learns from the result whether it may spend
  // its flag or counter. DisplayPopupAsync makes the same test later, but by then the rule has
  // already finished.
  if (!engine::Runtime::Current().world().HasTemplate(key)) {
    engine::LogInfo("menu popup '{}' passed over: its modal is not built yet", key);
    return false;
  }
  Enqueue(std::move(display));
  return true;
}

// The order of the calls is the order in which the popups appear, from the piggy bank to the
// balloon streak. Moving a line changes what the player sees first.
void ScreenNavigator::AddMenuRules() {
  CheckToShowPiggyBank();
  CheckToShowStarterPack();
  CheckToShowLimitedPack();
  CheckToShowSeasonalPack();
  CheckToShowNoTimerPopupModal();
  CheckToShowFirstBattlePassFirstReward();
  CheckToShowRemoveAdsModal();
  CheckToShowBattlePassModal();
  CheckToShowMirrowRaceEvent();
  CheckToShowBalloonStreak();
}

void ScreenNavigator::CheckToShowMenuScreenAwaitablePopUps() {
  // The run is not bound to the level's token, so ResetLevelFlow does not end it. No hard-level
  // warning belongs to the menu.
  Run(RunPopupQueueAsync([](ScreenNavigator& self) { self.AddMenuRules(); }, false));
}

void ScreenNavigator::CheckToShowPiggyBank() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.HasShowPiggyBank() ||
      !data::FirebaseManager::Instance().PiggyConfig().IsUnlocked(local.RealCurrentLevel()) || !local.IsPiggyFull())
    return;
  EnqueueBuilt(data::Constant::MODAL_PIGGY_BANK, [this] { return DisplayPiggyBankPopupAsync(); });
}

void ScreenNavigator::CheckToShowStarterPack() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (_isStarterPackShowedThisSession ||
      local.RealCurrentLevel() < data::FirebaseManager::Instance().starter_pack_level_show_popup)
    return;
  // A pack already shown may come back only while the session count is 1; shown before and now in
  // session 2, it stays away. A bought pack is refused in either case.
  if ((local.HasShowStarterPack() && local.Sessions() != 1) || local.HasBoughtStarterPack()) return;
  if (EnqueueBuilt(data::Constant::MODAL_STARTER_PACK, [this] { return DisplayStarterPackPopupAsync(); }))
    _isStarterPackShowedThisSession = true;
}

void ScreenNavigator::CheckToShowLimitedPack() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  const data::LimitedPackConfigData& config = data::FirebaseManager::Instance().LimitedPackConfig();
  if (_isLimitedPackShowedThisSession || local.RealCurrentLevel() < config.LevelUnlock()) return;
  // The purchase limit applies only to the first showing. With a limit of 2, a player with 2
  // transactions still gets the popup and one with 3 does not.
  if (!local.HasShowLimitedPack() && local.TotalTransactionsCount() > config.MaxIapCountCanShowPopup()) return;
  // Once shown, the pack returns only in the session counted as 2, whatever the number of
  // transactions by then.
  if (local.HasShowLimitedPack() && local.Sessions() != 2) return;
  // The end time must lie strictly after now; a pack ending at this very moment counts as over.
  if (local.IsLimitedPackBoughtMax() || !(local.GetTimeLimitedPackEnd() > core::TimeManager::Now())) return;
  if (EnqueueBuilt(data::Constant::MODAL_LIMITED_PACK, [this] { return DisplayLimitedPackPopupAsync(); }))
    _isLimitedPackShowedThisSession = true;
}

void ScreenNavigator::CheckToShowSeasonalPack() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (!local.IsSeasonalSalePackAvailable(data::SeasonalType::Halloween) ||
      local.GetHasShowSeasonalPack(data::SeasonalType::Halloween))
    return;
  EnqueueBuilt(data::Constant::MODAL_HALLOWEEN_PACK, [this] { return DisplayHalloweenPackPopupAsync(); });
}

void ScreenNavigator::CheckToShowNoTimerPopupModal() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  const data::NoTimerConfigData& config = data::FirebaseManager::Instance().NoTimerConfig();
  // Needs the feature unlocked, no time left on a running no-timer, and enough losses. With
  // ShowPerLose at 3, two losses return here and the third lets the popup through.
  if (!config.IsUnlockedIAP(local.RealCurrentLevel(), false) || local.CheckNoTimerRemainingTime() > 0 ||
      local.LoseCount() < config.ShowPerLose())
    return;
  // The losses are counted afresh from the moment the popup is queued, so the next one needs the
  // full number again. Without a template the count is kept.
  if (EnqueueBuilt(data::Constant::MODAL_NO_TIMER_IAP, [this] { return DisplayNoTimerPopupAsync(); }))
    local.SetLoseCount(0);
}

void ScreenNavigator::CheckToShowFirstBattlePassFirstReward() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  liveops::BattlePassManager* pass = liveops::PassManager();
  if (!pass || pass->IsLevelLocked()) return;
  // 9 cached points are too few and 10 are enough, as long as the player has not been directed to
  // the first reward yet.
  if (local.HasDirectedBattleBassFirstReward() || local.BattlePassCachePoint() < 10) return;
  std::string_view key = data::Constant::GetBattlePassModal(int32_t(PassType()));
  EnqueueBuilt(key, [this] { return DisplayBattlePassFirstRewardPopupAsync(); });
}

void ScreenNavigator::CheckToShowRemoveAdsModal() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // The level tested is the one before the current: with the current level at 11, the rule asks
  // about level 10. It also needs a win just carried over from the game scene.
  if (local.HasBoughtRemoveAds() || !data::DataManager::Transitioned().HasJustWonLevel ||
      !data::Constant::CheckIsAtLevelCanShowRemoveAds(local.RealCurrentLevel() - 1))
    return;
  EnqueueBuilt(data::Constant::MODAL_REMOVE_ADS, [this] { return DisplayRemoveAdsPopupAsync(); });
}

void ScreenNavigator::CheckToShowBattlePassModal() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  liveops::BattlePassManager* pass = liveops::PassManager();
  if (!pass) return;
  // Comes before the lock test, so the home button is refreshed for a locked pass as well.
  pass->UpdateButtonHome();
  if (pass->IsLevelLocked()) return;
  // Rewards still owed by an ended month bring its end popup back, even after a quit that cleared the request.
  bool endOwed = local.RequestedShowEndBattlePassPopup() || pass->HasPendingRewards();
  // The end popup goes first; a start request is left untouched and waits for a later run. endOwed
  // was read before the request is cleared here, so the theme is not overwritten below in the run
  // that queues the end popup.
  if (endOwed) {
    if (EnqueueBuilt(data::Constant::GetBattlePassEndModal(local.BattlePassType()),
                     [this] { return DisplayEndBattlePassPopupAsync(); }))
      local.SetShowEndBattlePassPopup(false);
  } else if (local.RequestedShowStartBattlePassPopup()) {
    if (EnqueueBuilt(data::Constant::GetBattlePassStartModal(int32_t(PassType())),
                     [this] { return DisplayStartBattlePassPopupAsync(); }))
      local.SetShowStartBattlePassPopup(false);
  }
  // The ended month's theme stays saved until its end popup has handed everything over: that popup wears it.
  if (!endOwed && int32_t(PassType()) != local.BattlePassType()) local.SaveBattlePassType(int32_t(PassType()));
  // Raised in each menu run that finds the pass unlocked, whether or not a popup was queued.
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher())
    hub->GameActionProceeded.Raise(data::GameActionType::TriggerBattlePass);
}

void ScreenNavigator::CheckToShowMirrowRaceEvent() {
  // A stage decided by a win, or found decided at start-up (its reward may have been left unclaimed by a quit),
  // shows its progress modal in place of the start popup.
  liveops::LiveOpsManager* race = liveops::LiveOpsManager::Current();
  // The start-up request is taken before the stage is tested, so it is taken even when no stage
  // has started.
  if (race && race->TakeStartUpProgressRequest() && race->IsMirrowRaceStageStarted())
    _isRequestMirrowRaceStageProgressPopup = true;
  // The flag may also come from RequestMirrowRaceProgressPopup. It is cleared only when the popup
  // is queued; until then it stays set and each run returns here without announcing the race.
  if (_isRequestMirrowRaceStageProgressPopup) {
    if (EnqueueBuilt(data::Constant::MODAL_MIRROW_RACE_PROGRESS,
                     [this] { return DisplayMirrowRaceEventProgressPopupAsync(); }))
      _isRequestMirrowRaceStageProgressPopup = false;
    return;
  }
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.HasShowMirrowRacePopup() || !liveops::LiveOpsManager::IsUnlocked()) return;
  if (EnqueueBuilt(data::Constant::MODAL_MIRROW_RACE, [this] { return DisplayMirrowRaceEventPopupAsync(); }))
    local.SetHasShowMirrowRacePopup();
}

void ScreenNavigator::CheckToShowBalloonStreak() {
  // An ended event hands over what it still owes first; the record it leaves is fresh, so the weekend's new
  // event may announce itself in the same run.
  auto& streak = data::LocalDataManager::Instance().BalloonStreak();
  std::vector<data::ResourceData> rewards;
  // The lambda holds its own copy of the rewards, because the popup opens after this function and
  // its local vector are gone. Queued first, the end popup shows before a new event's start popup.
  if (streak.TryGetLastEventReward(rewards))
    EnqueueBuilt(data::Constant::MODAL_WIN_STREAK_END,
                 [this, rewards] { return DisplayEndBalloonStreakPopupAsync(rewards); });
  if (!streak.IsUnlocked() || streak.HasShowPopup()) return;
  if (EnqueueBuilt(data::Constant::MODAL_WIN_STREAK_START, [this] { return DisplayStartBalloonStreakPopupAsync(); }))
    streak.MarkPopupStartShowed();
}

Task<> ScreenNavigator::DisplayPiggyBankPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_PIGGY_BANK));
}

Task<> ScreenNavigator::DisplayStarterPackPopupAsync() {
  // The saved flag is set on load, while the session flag is set on queueing. A run cut short in
  // between does not offer the pack again this session, but a later session still sees it as not
  // shown.
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_STARTER_PACK), nullptr,
                             [] { data::LocalDataManager::Instance().SetShowStarterPack(true); });
}

Task<> ScreenNavigator::DisplayLimitedPackPopupAsync() {
  // The limited pack marks itself shown; the starter pack's flag is the starter pack's alone.
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_LIMITED_PACK), nullptr,
                             [] { data::LocalDataManager::Instance().SetShowLimitedPack(true); });
}

Task<> ScreenNavigator::DisplayHalloweenPackPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_HALLOWEEN_PACK), nullptr, [] {
    data::LocalDataManager::Instance().MarkHasShowSeasonalPack(data::SeasonalType::Halloween);
  });
}

Task<> ScreenNavigator::DisplayNoTimerPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_NO_TIMER_IAP));
}

Task<> ScreenNavigator::DisplayBattlePassFirstRewardPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::GetBattlePassModal(int32_t(PassType()))), nullptr,
                             [] { data::LocalDataManager::Instance().SetHasDirectedBattleBassFirstReward(true); });
  // Counted after DisplayPopupAsync returns, which for an awaitable modal means after it has
  // closed. The race popups count their view on load instead.
  TrackPopupView(data::AppEventTracker::Feature::_battle_pass);
}

Task<> ScreenNavigator::DisplayRemoveAdsPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_REMOVE_ADS));
}

Task<> ScreenNavigator::DisplayEndBattlePassPopupAsync() {
  // The ended month's type, which the rule leaves saved while the popup is owed.
  co_await DisplayPopupAsync(
      std::string(data::Constant::GetBattlePassEndModal(data::LocalDataManager::Instance().BattlePassType())));
}

Task<> ScreenNavigator::DisplayStartBattlePassPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::GetBattlePassStartModal(int32_t(PassType()))), nullptr,
                             [] { data::LocalDataManager::Instance().SetHasShownBattlePassStart(true); });
}

Task<> ScreenNavigator::DisplayMirrowRaceEventPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_MIRROW_RACE), nullptr,
                             [] { TrackPopupView(data::AppEventTracker::Feature::_mirrow_race); });
}

Task<> ScreenNavigator::DisplayMirrowRaceEventProgressPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_MIRROW_RACE_PROGRESS), nullptr,
                             [] { TrackPopupView(data::AppEventTracker::Feature::_mirrow_race); });
}

Task<> ScreenNavigator::DisplayStartBalloonStreakPopupAsync() {
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_WIN_STREAK_START));
}

Task<> ScreenNavigator::DisplayEndBalloonStreakPopupAsync(std::vector<data::ResourceData> rewards) {
  auto modalData = std::make_shared<liveops::EndWinStreakModalData>();
  // The list arrived by value and lives in the coroutine frame, so it can be moved into the
  // modal's data without touching the queued lambda's copy.
  modalData->rewards = std::move(rewards);
  co_await DisplayPopupAsync(std::string(data::Constant::MODAL_WIN_STREAK_END), std::move(modalData));
}

// ---- The hard-level warning -------------------------------------------------------------------------------------

Task<> ScreenNavigator::ShowHardWarning(bool superHard) {
  // Held for the whole coroutine, across both waits, so input stays blocked until the warning has
  // gone: 1.4 + 0.3 = 1.7 game seconds with the default durations.
  core::BlockScope block;
  UiServices::Current().PlaySound("sfx_warning_hard_level");
  // The panel may be unset or destroyed. The sound and both waits still run then, so callers see
  // the same timing with nothing on screen.
  Weak<engine::GameObject> panel = superHard ? _superHardLevelWarningPanel : _hardLevelWarningPanel;
  // Hides the panel on every exit, including a cancelled wait, which would otherwise leave it on
  // screen. An object already being destroyed is left alone.
  struct Hide {
    Weak<engine::GameObject> panel;
    ~Hide() {
      if (engine::GameObject* p = panel.Get(); p && !p->IsDestroying()) p->SetActive(false);
    }
  } hide{panel};
  if (engine::GameObject* p = panel.Get()) {
    p->SetActive(true);
    // The start scale is set each time because the previous exit left the panel at 0. From 0.4 it
    // grows to full size in 0.35 s with a slight overshoot.
    p->transform().SetLocalScale(0.4f);
    engine::TweenScale(p->transform(), 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
  }
  // This wait includes the entry tween: with 1.4 s in all and 0.35 s of growing, the panel rests
  // at full size for about 1.05 s.
  co_await engine::Delay(_waitForHardLevelWarningAnimationCompletedDuration, engine::TimeKind::Scaled, DestroyToken());
  // Looked up again rather than kept from above, since the panel may have been destroyed during
  // the wait.
  if (engine::GameObject* p = panel.Get())
    engine::TweenScale(p->transform(), 0.0f, _waitForHardLevelWarningAnimationDisappearDuration)
        .SetEase(engine::Ease::InBack);
  // As long as the exit tween, so the panel is switched off only after it has shrunk away.
  co_await engine::Delay(_waitForHardLevelWarningAnimationDisappearDuration, engine::TimeKind::Scaled, DestroyToken());
}

Task<> ScreenNavigator::CheckShowingHardLevelWarningPanelAsync() {
  auto difficulty = data::ConfigDataManager::Instance().CurrentLevelDifficultyType();
  if (difficulty != data::LevelDifficultyType::Hard && difficulty != data::LevelDifficultyType::SuperHard) co_return;
  co_await ShowHardWarning(difficulty == data::LevelDifficultyType::SuperHard);
}

Task<> ScreenNavigator::ShowingHardLevelWarningPanelAsync() {
  auto difficulty = data::ConfigDataManager::Instance().CurrentLevelDifficultyType();
  // Makes no test of its own: every difficulty other than Hard gets the super-hard panel, so the
  // caller must already know that a warning is due.
  co_await ShowHardWarning(difficulty != data::LevelDifficultyType::Hard);
}

// ---- The result of a level --------------------------------------------------------------------------------------

std::string_view ScreenNavigator::LoseModalKey(data::LevelEndType endType) {
  using data::LevelEndType;
  // There is no default case, so compilers that check enum switches can point out an end type
  // added later without a decision here.
  switch (endType) {
    case LevelEndType::FailedGate:
      return data::Constant::MODAL_RESULT_LOSE_GATE_CLOSE;
    case LevelEndType::FailedOutOfTime:
      return data::Constant::MODAL_RESULT_LOSE;
    case LevelEndType::FailedBombExplode:
      return data::Constant::MODAL_RESULT_LOSE_BOMB_EXPLODE;
    case LevelEndType::FailedBlockClose:
      return data::Constant::MODAL_RESULT_LOSE_BOX_CLOSE;
    case LevelEndType::WrongBlockOrder:
      return data::Constant::MODAL_RESULT_LOSE_WRONG_BOX_ORDER;
    case LevelEndType::FailedMoveBombExplode:
      return data::Constant::MODAL_RESULT_LOSE_MOVE_BOMB_EXPLODE;
    // Won has its own modal through DisplayLevelWin. The other two have no lose modal, and their
    // empty key makes DisplayLevelLose log a warning and open nothing.
    case LevelEndType::Won:
    case LevelEndType::FailedCurtain:
    case LevelEndType::FailedMovingDoorLock:
      break;
  }
  return {};
}

void ScreenNavigator::ResetLevelFlow() {
  // The id can be dropped without CancelCall, because the call was scheduled with the token of the
  // source replaced on the next line.
  _resultCall = 0;
  _levelFlow.emplace();  // cancels the previous level's queue and pending result
}

void ScreenNavigator::CancelPendingResult() {
  // 0 stands for no pending call. Only the result is cancelled here; the level-start queue under
  // the same source goes on.
  if (_resultCall == 0) return;
  engine::CurrentScheduler().CancelCall(_resultCall);
  _resultCall = 0;
}

void ScreenNavigator::OnLevelResultCalculated(data::LevelEndType endType) {
  // At most one result is pending: a second result replaces the first and starts its own full
  // delay.
  CancelPendingResult();
  if (!_levelFlow) _levelFlow.emplace();
  float delay = endType == data::LevelEndType::Won ? _showWinGameModalDelay : _showLoseGameModalDelay;
  Weak<ScreenNavigator> self(*this);
  // Real time keeps the delay running when the game's time scale is changed or zero. The token
  // drops the call with the level, and the weak handle covers a navigator destroyed first.
  _resultCall = engine::Invoke(
      delay, [self, endType] { OnResultDue(self, endType); }, _levelFlow->Token(), engine::TimeKind::Unscaled);
}

void ScreenNavigator::OnResultDue(Weak<ScreenNavigator> self, data::LevelEndType endType) {
  ScreenNavigator* navigator = self.Get();
  if (!navigator || navigator->IsDestroying()) return;
  // Cleared before anything else can return, so HasPendingResult turns false and a later cancel
  // does not use the id of a call that has already run.
  navigator->_resultCall = 0;
  // The level may have been revived or left in the meantime by a path that raised nothing the navigator hears.
  if (!flow::GameDirector::Flags().IsGameEnded) return;
  if (endType == data::LevelEndType::Won) {
    navigator->DisplayLevelWin();
  } else {
    navigator->DisplayLevelLose(endType);
  }
}

void ScreenNavigator::DisplayLevelWin() {
  if (!_levelFlow) _levelFlow.emplace();
  // The push may first have to wait for another operation. Under the level's token, a reset in
  // that time drops it, so the old result does not open over the next level.
  engine::Spawn(LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_WIN)}), _levelFlow->Token());
}

void ScreenNavigator::DisplayLevelLose(data::LevelEndType endType) {
  std::string_view key = LoseModalKey(endType);
  if (key.empty()) {
    engine::LogWarning("no lose modal for the end type {}", int(endType));
    return;
  }
  if (!_levelFlow) _levelFlow.emplace();
  engine::Spawn(LoadSingleModal({.key = std::string(key)}), _levelFlow->Token());
}

Task<Weak<ModalBase>> ScreenNavigator::OpenStageCompletePopupAsync() {
  auto kept = std::make_shared<Kept>();
  co_await LoadModal(
      {.key = std::string(data::Constant::MODAL_STAGE_COMPLETE), .onLoaded = [kept](engine::Window& window) {
         if (auto* modal = dynamic_cast<ModalBase*>(&window)) kept->modal = *modal;
       }});
  co_return kept->modal;
}

// Completes when the modal has opened, not when it is closed, unlike the queue's displays. The
// handle is what CloseStageCompletePopup works on later.
Task<> ScreenNavigator::DisplayStageCompletePopupAsync() { _stageComplete = co_await OpenStageCompletePopupAsync(); }

void ScreenNavigator::CloseStageCompletePopup() {
  // A modal that has already gone makes this a no-op, and the reset below does the same for a
  // second call.
  if (ModalBase* modal = _stageComplete.Get()) modal->Close(true);
  _stageComplete.Reset();
}

void ScreenNavigator::OpenUnlockSpaceModal(board::GridAdGroupEntity& group) {
  if (!engine::Runtime::Current().world().HasTemplate(data::Constant::MODAL_UNLOCK_SPACE)) return;
  // The push may wait its turn and load over several frames, in which the group can be destroyed.
  // Hence a weak handle rather than the reference.
  engine::Weak<board::GridAdGroupEntity> held(group);
  Run(LoadModal({.key = std::string(data::Constant::MODAL_UNLOCK_SPACE), .onLoaded = [held](engine::Window& window) {
                   auto* target = dynamic_cast<UnlockSpaceTarget*>(&window);
                   // The group is handed over only if it still exists and the window accepts one;
                   // otherwise the modal opens without it.
                   if (board::GridAdGroupEntity* loaded = held.Get(); target && loaded) target->SetEntity(*loaded);
                 }}));
}

}  // namespace ui
