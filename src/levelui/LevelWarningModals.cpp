/*
 * Runs the warnings that stand between the player and leaving or restarting a level. The base
 * class wires the buttons, pauses and resumes the level and holds the one-choice flag; the
 * subclasses decide what confirming does. A confirm either hands over to the streak warning or
 * reaches QuitLevel or ReplayWithALife, which log the end before they act. The prompt after a loss
 * has its own path through OnRetry and logs no level end, since that play is already over.
 */
#include "levelui/LevelWarningModals.h"

#include <fmt/format.h>

#include "core/localization/LocalizationUtils.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/LevelTracking.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"

namespace levelui {

using TrackWarning = data::LevelTrackRecord;

namespace {

void RaiseWarningAction(data::GameActionType action) {
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->GameActionProceeded.Raise(action);
}

// Shows the interstitial of placement when one is due, then runs done; at once when no ad layer is there.
void AfterInterstitial(std::string_view placement, std::function<void()> done) {
  // The callback is an optional service. done has to run on the branch without it too, or the
  // player would stay stuck on the modal.
  auto& show = ui::UiServices::Current().showInterstitial;
  if (show) {
    show(placement, std::move(done));
  } else {
    done();
  }
}

bool StreakAtStake() {
  auto& streak = data::LocalDataManager::Instance().BalloonStreak();
  return streak.IsUnlocked() && streak.HasStreak();
}

// A level can be started: unlimited lives, or at least one life left.
bool CanPlay() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  return local.IsInUnlimitedLivesStatus() || local.GetResource(data::ResourceType::Lives) > 0;
}

// Interstitials after leaving or losing show from a level of the player's segment on, never with ad removal.
bool InterstitialDue(int32_t fromLevel) {
  // The level before the current one is compared: with fromLevel 10, an interstitial is first due
  // at level 11.
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  return local.RealCurrentLevel() - 1 >= fromLevel && !local.HasBoughtRemoveAds();
}

const data::UserSegmentationConfigData& Segment() {
  return data::FirebaseManager::Instance().CurrentUserSegmentationConfigData();
}

}  // namespace

// ---- The family ---------------------------------------------------------------------------------------------------

engine::Task<> LevelWarningModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  // Reset on each opening, so a modal that is initialized again accepts a choice and does not hold
  // its old subscriptions twice.
  _chosen = false;
  _clicks.Clear();
  if (engine::Button* b = _confirmButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickConfirmButton(); });
  if (engine::Button* b = _closeButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickCloseButton(); });
  if (_pausesLevel) RaiseWarningAction(data::GameActionType::PauseLevel);
}

engine::Task<> LevelWarningModal::Cleanup() {
  // The handlers capture a bare this, so they are dropped before the wait on the base cleanup; no
  // press can arrive while the modal is being taken down.
  _clicks.Clear();
  co_await Modal::Cleanup();
  if (_pausesLevel) RaiseWarningAction(data::GameActionType::ContinueLevel);
}

void LevelWarningModal::OnClickCloseButton() {
  if (!Choose()) return;
  Close(true);
}

// Sets the flag and tests its old value in one step: the first call returns true, later ones false
// until Initialize resets it.
bool LevelWarningModal::Choose() { return !std::exchange(_chosen, true); }

void LevelWarningModal::QuitLevel() {
  // Logged first, while the director still holds this play's figures.
  LogLevelEnd(TrackWarning::LOSE_REASON::_back_home);
  if (InterstitialDue(Segment().EnabledInterstitialQuitLevel())) {
    AfterInterstitial("FA_QuitLevel", [] { ui::UiServices::Current().GoHomeAndSwitchContext(); });
  } else {
    ui::UiServices::Current().GoHomeAndSwitchContext();
  }
  // The loss is counted straight away, without waiting for the interstitial's callback, so it does
  // not depend on how the ad ends.
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.SetLoseStreak(local.LoseStreak() + 1);
  local.SetLoseCount(local.LoseCount() + 1);
}

bool LevelWarningModal::ReplayWithALife() {
  // Tested before Choose: with no life left the choice stays open, and the player can confirm
  // again after the refill modal.
  if (!CanPlay()) {
    OpenOver(data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME);
    return false;
  }
  // An already taken choice also returns true, because false means only that the refill modal was
  // opened.
  if (!Choose()) return true;
  LogLevelEnd(TrackWarning::LOSE_REASON::_replay);
  Close(true);
  RaiseWarningAction(data::GameActionType::ReplayLevel);
  return true;
}

void LevelWarningModal::OpenSingle(std::string_view key) {
  Run(ui::ScreenNavigator::Instance().LoadSingleModal({.key = std::string(key)}));
}

void LevelWarningModal::OpenOver(std::string_view key) {
  Run(ui::ScreenNavigator::Instance().LoadModal({.key = std::string(key)}));
}

// ---- Members ------------------------------------------------------------------------------------------------------

void WarningLoseALifeGiveUpLevelModal::OnClickConfirmButton() {
  // The choice is taken before either branch, so a second press can neither open the streak
  // warning twice nor count the loss twice.
  if (!Choose()) return;
  if (StreakAtStake()) {
    OpenSingle(data::Constant::MODAL_WIN_STREAK_WARN_QUIT);
    return;
  }
  QuitLevel();
}

void WarningLoseALifeRetryLevelModal::OnClickConfirmButton() {
  // Only looks at the flag. ReplayWithALife calls Choose itself, and had it been taken here that
  // call would fail and the level would not restart.
  if (HasChosen()) return;
  if (StreakAtStake()) {
    Choose();
    OpenSingle(data::Constant::MODAL_WIN_STREAK_WARN_RETRY);
    return;
  }
  ReplayWithALife();
}

void WarningLoseStreakQuitLevelModal::OnClickConfirmButton() {
  if (!Choose()) return;
  QuitLevel();
}

void WarningLoseStreakRetryLevelModal::OnClickConfirmButton() {
  if (HasChosen()) return;
  ReplayWithALife();
}

// ---- After a loss -------------------------------------------------------------------------------------------------

engine::Task<> WarningRetryLevelModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await LevelWarningModal::Initialize(std::move(data));
  UpdateLevelTitleText();
}

void WarningRetryLevelModal::UpdateLevelTitleText() {
  if (engine::Text* title = _levelTitleText.Get())
    title->text = fmt::format("{} {}", core::LocalizationUtils::GetGeneralLocalized("Level"),
                              data::LocalDataManager::Instance().RealCurrentLevel());
}

void WarningRetryLevelModal::OnClickConfirmButton() {
  if (HasChosen()) return;
  // Three ways on: no ad due goes straight to OnRetry, an ad due with a life left shows it first,
  // and an ad due without a life opens the refill modal, so no ad is shown before a restart that
  // can't happen.
  if (!InterstitialDue(Segment().EnabledInterstitialLoseLevel())) {
    OnRetry();
  } else if (CanPlay()) {
    // Taken before the ad starts, so further presses while it runs don't ask for another.
    Choose();
    // The modal may be gone by the time the ad ends; the weak handle then yields null and no
    // restart is raised.
    engine::Weak<WarningRetryLevelModal> self(*this);
    AfterInterstitial("FA_LoseLevel", [self] {
      if (WarningRetryLevelModal* modal = self.Get()) modal->OnRetry();
    });
  } else {
    OpenOver(data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME_AFTER_LOST);
  }
}

void WarningRetryLevelModal::OnRetry() {
  // Level 1 restarts even with no lives left; from level 2 on a life or unlimited lives is needed.
  bool firstLevel = data::LocalDataManager::Instance().RealCurrentLevel() == 1;
  if (!firstLevel && !CanPlay()) {
    OpenOver(data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME_AFTER_LOST);
    return;
  }
  // The result is ignored because after an interstitial the choice has already been taken, and the
  // restart must still go ahead.
  Choose();
  Close(true);
  RaiseWarningAction(data::GameActionType::ReplayLevel);
}

void WarningRetryLevelModal::OnClickCloseButton() {
  if (!Choose()) return;
  if (data::LocalDataManager::Instance().RealCurrentLevel() != 1) {
    ui::UiServices::Current().GoHomeAndSwitchContext();
    return;
  }
  Close(true);
  RaiseWarningAction(data::GameActionType::ReplayLevel);
}

}  // namespace levelui
