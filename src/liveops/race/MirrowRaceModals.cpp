/*
 * Drives the race popups from the stage cards through the search and the progress lanes to the
 * claim. Race state lives in LocalDataManager and is read anew when a popup opens; starting,
 * advancing and recreating a stage go through LiveOpsManager when there is one and straight to the
 * local data otherwise. The popups chain by closing and opening the next template. The static
 * coroutines hold weak handles and fetch their targets again after waiting, since a popup or a
 * lane can vanish meanwhile.
 */
#include "liveops/race/MirrowRaceModals.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/Live.h"
#include "core/time/TimeManager.h"
#include "core/ui/InputBlocker.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameDirector.h"
#include "liveops/LiveOpsManager.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"
#include "util/Utilities.h"

namespace liveops {
namespace {

using data::Constant;
using engine::Weak;
using util::live::SetText;
using Tracker = data::AppEventTracker;

data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }

using util::live::SetActive;

template <class T>
void SetActiveOf(const Weak<T>& component, bool active) {
  if (T* c = component.Get()) c->gameObject().SetActive(active);
}

// Wires a button to a handler of the modal that owns it, for as long as the bag holds the subscription.
template <class Owner>
void BindRaceButton(engine::SubscriptionBag& bag, const Weak<engine::Button>& button, Owner& owner,
                    void (Owner::*handler)()) {
  engine::Button* b = button.Get();
  if (!b) return;
  Weak<Owner> self(owner);
  bag += b->onClick.Subscribe([self, handler] {
    if (Owner* o = self.Get()) (o->*handler)();
  });
}

// Opens a race modal on top of what is open, without waiting.
void Open(std::string_view key) {
  if (!ui::ScreenNavigator::Exists() || !engine::Runtime::Current().world().HasTemplate(key)) {
    engine::LogInfo("race: no modal {} to open", key);
    return;
  }
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}));
}

// Completes once the flag turns true. The flag is shared so that an animation callback arriving
// after the caller's timeout still writes to living memory.
engine::Task<> Landing(std::shared_ptr<bool> arrived) {
  co_await engine::WaitUntil([arrived] { return *arrived; });
}

// Clamped to three stage slots, because the result indexes CHEST_INDEXES and the banner sprites; a
// stored stage of 3 gives 2.
int StageIndex() { return std::clamp(Local().CurrentMirrowRaceStage(), 0, 2); }

}  // namespace

std::string RaceProgressText(int level, int target) { return std::to_string(level) + "/" + std::to_string(target); }

std::vector<data::ResourceData> MirrowRaceStageRewards(int stage) {
  auto stages = Constant::MIRROW_RACE_STAGE_RESOURCES_DATA();
  if (stage < 0 || size_t(stage) >= stages.size()) return {};
  return {stages[size_t(stage)].begin(), stages[size_t(stage)].end()};
}

// ---- Stage cards ------------------------------------------------------------------------------------------------

void MirrowRaceStageElement::SetComplete() {
  // The three setters write the same five parts, so a card can change from one state to another
  // without leftovers. ShowStageView relies on this after the wait view has marked the cards
  // complete.
  SetText(_stageDesc, MirrowRaceTexts::Completed);
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.6f;
  SetActive(_lockObject, false);
  SetActive(_tickObject, true);
  SetActive(_shinnyEffect, false);
}

void MirrowRaceStageElement::SetLock() {
  SetText(_stageDesc, std::to_string(level) + " Levels");
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
  SetActive(_lockObject, true);
  SetActive(_tickObject, false);
  SetActive(_shinnyEffect, false);
}

void MirrowRaceStageElement::SetPlay() {
  SetText(_stageDesc, std::to_string(level) + " Levels");
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
  SetActive(_lockObject, false);
  SetActive(_tickObject, false);
  SetActive(_shinnyEffect, true);
}

// ---- The race modal ---------------------------------------------------------------------------------------------

engine::Task<> MirrowRaceModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _clicks.Clear();
  Weak<MirrowRaceModal> self(*this);
  if (engine::Button* close = _closeBtn.Get())
    _clicks += close->onClick.Subscribe([self] {
      if (MirrowRaceModal* modal = self.Get()) modal->Close(false);
    });
  BindRaceButton(_clicks, _playBtn, *this, &MirrowRaceModal::OpenModal);
  if (Local().HasCompletedAllMirrowRaceStageToday())
    ShowWaitView();
  else
    ShowStageView();
  co_await Modal::Initialize(std::move(data));
}

void MirrowRaceModal::ShowWaitView() {
  _waiting = true;
  SetText(_description, MirrowRaceTexts::WaitDescription);
  SetActiveOf(_playBtn, false);
  SetActive(_countDownObject, true);
  SetActiveOf(_countDownText, true);
  for (const auto& card : _stageElements)
    if (MirrowRaceStageElement* element = card.Get()) element->SetComplete();
  _countDownProcessCancellationSource.emplace();
  Run(RunWaitCountDown(Weak<MirrowRaceModal>(*this), _countDownProcessCancellationSource->Token()));
}

// Rewrites the remaining time each second for as long as the day counts as completed. The
// condition comes from local data on each pass, so the stage view returns when the stored state
// changes, not merely because the countdown reached zero.
engine::Task<> MirrowRaceModal::RunWaitCountDown(Weak<MirrowRaceModal> self, engine::CancellationToken token) {
  std::string text;
  while (Local().HasCompletedAllMirrowRaceStageToday()) {
    MirrowRaceModal* modal = self.Get();
    if (!modal) co_return;
    // Time to the start of the next day: at 22:30, one hour and thirty minutes are left. The clamp
    // below covers the day turning between the two clock reads.
    platform::Duration left = core::TimeManager::Today() + std::chrono::days(1) - core::TimeManager::Now();
    text.clear();
    core::AppendDayHourMinute(text, std::max(left, platform::Duration::zero()));
    SetText(modal->_countDownText, text);
    // Unscaled time keeps the countdown running while the game's time scale is zero.
    co_await engine::Delay(1, engine::TimeKind::Unscaled, token);
  }
  // The new day has cleared the day's stages: the race is open again.
  if (MirrowRaceModal* modal = self.Get()) modal->ShowStageView();
}

// Deals the cards around the current stage: at stage 1, card 0 is complete, card 1 is playable and
// card 2 is locked. It also undoes the wait view, so RunWaitCountDown can call it on an open
// modal.
void MirrowRaceModal::ShowStageView() {
  _waiting = false;
  SetText(_description, MirrowRaceTexts::StageDescription);
  int stage = Local().CurrentMirrowRaceStage();
  for (size_t i = 0; i < _stageElements.size(); ++i) {
    MirrowRaceStageElement* element = _stageElements[i].Get();
    if (!element) continue;
    if (int(i) > stage)
      element->SetLock();
    else if (int(i) < stage)
      element->SetComplete();
    else
      element->SetPlay();
  }
  SetActive(_countDownObject, false);
  SetActiveOf(_countDownText, false);
  SetActiveOf(_playBtn, true);
}

void MirrowRaceModal::OpenModal() {
  if (_waiting) return;
  ui::UiServices::Current().PlaySound("sfx_click_button");
  Close(false);
  Open(Constant::MODAL_MIRROW_RACE_STARTED);
}

engine::Task<> MirrowRaceModal::Cleanup() {
  Tracker::Feature_Track_ClosePopUp(Tracker::Feature::_mirrow_race);
  _countDownProcessCancellationSource.reset();
  co_await Modal::Cleanup();
}

// ---- The start modal --------------------------------------------------------------------------------------------

engine::Task<> MirrowRaceStartedModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  _clicks.Clear();
  _stageStarted = false;
  _searching = false;
  if (Local().HasReceiveMirrowRaceUnlimitedHeart()) {
    SetActive(_searchingPanel, true);
    SetActive(_startedPanel, false);
    DoTheSearch();
  } else {
    SetActive(_startedPanel, true);
    SetActive(_searchingPanel, false);
    BindRaceButton(_clicks, _closeBtn, *this, &MirrowRaceStartedModal::CloseStartPanel);
  }
}

void MirrowRaceStartedModal::CloseStartPanel() {
  if (_searching) return;
  ui::UiServices::Current().PlaySound("sfx_click_button");
  SetActive(_startedPanel, false);
  SetActive(_searchingPanel, true);
  DoTheSearch();
}

// _searching is set before the coroutine starts and is reset in Initialize, so one opening runs
// one search and starts one stage.
void MirrowRaceStartedModal::DoTheSearch() {
  if (_searching) return;
  _searching = true;
  Run(RunSearch(Weak<MirrowRaceStartedModal>(*this)));
}

// Grants the heart bonus if it is not yet marked as received, waits a random while, then starts
// the stage and closes the modal. If the modal is lost during the final wait, no stage starts,
// though a bonus already granted stays.
engine::Task<> MirrowRaceStartedModal::RunSearch(Weak<MirrowRaceStartedModal> self) {
  // Input stays blocked until the coroutine finishes, on each of its exits, because the scope
  // object lives in its frame.
  core::BlockScope block;
  if (!Local().HasReceiveMirrowRaceUnlimitedHeart()) {
    MirrowRaceStartedModal* modal = self.Get();
    if (!modal) co_return;
    modal->_isSearchingStarted = false;
    auto arrived = std::make_shared<bool>(false);
    presentation::VorlaxSystem* module = presentation::VorlaxSystem::Instance();
    presentation::VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
    if (fx)
      fx->TweenInfEnergyTime(modal->_heartTransform.Get(), Constant::MIRROW_RACE_START_STAGE_UNLIMITED_HEART_TIMES * 60,
                             [arrived] { *arrived = true; });
    else
      *arrived = true;
    // The time limit keeps an animation that never reports from holding up the search, and the
    // input block with it. The grant that follows does not touch the modal, so the bonus is saved
    // even if the popup has gone.
    co_await engine::Timeout(Landing(arrived), BonusFlightLimit);
    // The bonus and its mark are saved together, so a quit can neither lose it nor grant it twice.
    if (!Local().HasReceiveMirrowRaceUnlimitedHeart()) {
      Local().AddResource(data::ResourceType::UnlimitedPlayTime,
                          Constant::MIRROW_RACE_START_STAGE_UNLIMITED_HEART_TIMES,
                          data::ResourceEarnSourceType::MirrowRace, true, true);
      Local().SetHasReceiveMirrowRaceUnlimitedHeart();
    }
    if (MirrowRaceStartedModal* again = self.Get()) again->_isSearchingStarted = true;
  }
  co_await engine::Delay(util::EngineRandom().Range(SearchMin, SearchMax));
  MirrowRaceStartedModal* modal = self.Get();
  if (!modal) co_return;
  if (LiveOpsManager* manager = LiveOpsManager::Current())
    manager->StartMirrowRaceStage();
  else
    Local().StartMirrowRaceStage();
  // Set before Close, since Cleanup reads it to decide whether the progress modal opens next.
  modal->_stageStarted = true;
  modal->Close(false);
}

engine::Task<> MirrowRaceStartedModal::Cleanup() {
  // The progress modal follows a stage that has started; a modal closed before that leaves nothing behind.
  if (_stageStarted || Local().MirrowRaceStartTime() > 0) Open(Constant::MODAL_MIRROW_RACE_PROGRESS);
  co_await Modal::Cleanup();
}

// ---- The lanes ----------------------------------------------------------------------------------------------------

float MirrowRaceDriverElement::CarX(int level, int targetLevel) const {
  // Maps a level to a position between the two markers: with markers at x 100 and 500, level 3 of
  // 10 gives 100 + 400 * 0.3 = 220. Levels past the target stay at the end marker, and a target of
  // zero or less puts the car at the start.
  engine::RectTransform* start = _startPoint.Get();
  engine::RectTransform* end = _endPoint.Get();
  if (!start || !end) return 0;
  float t = targetLevel > 0 ? std::clamp(float(level) / float(targetLevel), 0.0f, 1.0f) : 0;
  return start->anchoredPosition.x + (end->anchoredPosition.x - start->anchoredPosition.x) * t;
}

// Places the lane at once, without animation. Text and car take separate levels so that the label
// can show the true level while the car still waits at the last shown one: textLevel 4 and level 2
// of 10 give 4/10 with the car a fifth of the way along.
void MirrowRaceDriverElement::UpdateProgress(const std::string& name, int textLevel, int level, int targetLevel) {
  StopIdle();
  if (engine::RectTransform* body = _driverView.Get()) {
    body->anchoredPosition.x = 0;
    body->gameObject().transform().SetLocalScale(1);
  }
  SetText(_driverName, name);
  SetText(_driverProgress, RaceProgressText(textLevel, targetLevel));
  if (engine::RectTransform* car = _driverRect.Get()) {
    engine::Tweens().KillTarget(car->gameObject());
    car->anchoredPosition.x = CarX(level, targetLevel);
    car->gameObject().SetActive(level != targetLevel);
  }
  if (engine::GameObject* finish = _finishObject.Get()) {
    finish->SetActive(level == targetLevel);
    finish->transform().SetLocalScale(1);
  }
}

// Drives the car from where it stands to the given level, swaps it for the finish mark if that is
// the target, then idles. The start position is the car's own, so UpdateProgress has to place it
// first.
engine::Task<> MirrowRaceDriverElement::PlayDriverMovingAnimation(Weak<MirrowRaceDriverElement> self, int level,
                                                                  int targetLevel) {
  MirrowRaceDriverElement* row = self.Get();
  if (!row) co_return;
  row->StopIdle();
  SetText(row->_driverProgress, RaceProgressText(level, targetLevel));
  engine::RectTransform* start = row->_startPoint.Get();
  engine::RectTransform* end = row->_endPoint.Get();
  engine::RectTransform* car = row->_driverRect.Get();
  if (start && end && car) {
    float length = std::abs(end->anchoredPosition.x - start->anchoredPosition.x);
    // One speed for the whole lane, so time grows with distance: two levels of ten take a fifth of
    // MIRROW_SHIPPER_MOVING_ANIMATION_TIME. The floor of 1 keeps moveTo from dividing by zero when
    // the markers coincide.
    float speed = std::max(1.0f, length / Constant::MIRROW_SHIPPER_MOVING_ANIMATION_TIME);
    Weak<engine::RectTransform> carHandle(*car);
    // Expects a living car, as the handle is read unchecked here, so call it right after a check.
    // The tween's setter does check, because it runs on later frames.
    auto moveTo = [carHandle](float x, float pixelsPerSecond, engine::Ease ease) {
      engine::RectTransform* c = carHandle.Get();
      float from = c->anchoredPosition.x;
      float seconds = std::abs(x - from) / pixelsPerSecond;
      return engine::TweenFloat(from, x, seconds,
                                [carHandle](float value) {
                                  if (engine::RectTransform* moving = carHandle.Get())
                                    moving->anchoredPosition.x = value;
                                })
          .SetEase(ease)
          .SetTarget(c->gameObject());
    };
    car->gameObject().SetActive(true);
    co_await moveTo(row->CarX(level, targetLevel), speed, engine::Ease::InQuad).Completion();
    row = self.Get();
    car = carHandle.Get();
    if (!row || !car) co_return;
    // A finisher drives on off the line, as far again as its own length.
    if (targetLevel > 0 && level >= targetLevel) {
      co_await moveTo(car->anchoredPosition.x + car->sizeDelta.x, speed * 2, engine::Ease::InBack).Completion();
      row = self.Get();
      if (!row) co_return;
    }
  }
  if (engine::RectTransform* movedCar = row->_driverRect.Get()) movedCar->gameObject().SetActive(level != targetLevel);
  if (engine::GameObject* finish = row->_finishObject.Get()) {
    finish->SetActive(level == targetLevel);
    if (level == targetLevel) {
      finish->transform().SetLocalScale(0);
      co_await engine::TweenScale(finish->transform(), 1, 0.3f).SetEase(engine::Ease::OutBack).Completion();
      row = self.Get();
      if (!row) co_return;
    }
  }
  row->PlayIdleMoving();
}

void MirrowRaceDriverElement::PlayIdleMoving() {
  StopIdle();
  engine::RectTransform* body = _driverView.Get();
  if (!body || !body->gameObject().ActiveInHierarchy()) return;
  Weak<engine::RectTransform> handle(*body);
  body->anchoredPosition.x = 0;
  // The car rocks gently back and forth and its body squashes, as if its engine idled.
  _idleTween = engine::TweenFloat(0, 10, 2,
                                  [handle](float value) {
                                    if (engine::RectTransform* b = handle.Get()) b->anchoredPosition.x = value;
                                  })
                   .SetEase(engine::Ease::InQuart)
                   .SetDelay(util::EngineRandom().Range(0.0f, 0.5f))
                   .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo)
                   .SetTarget(body->gameObject());
  // The rocking above waits up to half a second at random so that the cars do not move in step;
  // the squash starts at once and takes the body to 0.9 of its height and back, 0.2 seconds each
  // way.
  _idleSquash = engine::TweenScale(body->gameObject().transform(), engine::Vec3{1, 0.9f, 1}, 0.2f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
}

// Both idle tweens loop endlessly, so they are killed before the lane is placed or driven. Killing
// can leave the body mid-swing, which is why UpdateProgress puts offset and scale back.
void MirrowRaceDriverElement::StopIdle() {
  _idleTween.Kill();
  _idleSquash.Kill();
}

// ---- The progress modal -----------------------------------------------------------------------------------------

engine::Task<> MirrowRaceStageProgressModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await AwaitableModal::Initialize(std::move(data));
  // The counted win's icon lands on the menu's button first.
  co_await engine::WaitWhile([] {
    LiveOpsManager* manager = LiveOpsManager::Current();
    return manager && manager->MirrowRaceFxIsPlaying();
  });
  _clicks.Clear();
  _settled = false;
  Weak<MirrowRaceStageProgressModal> self(*this);
  if (engine::Button* close = _closeButton.Get())
    _clicks += close->onClick.Subscribe([self] {
      if (MirrowRaceStageProgressModal* modal = self.Get()) modal->Close(true);
    });
  SetActiveOf(_claimButton, false);
  SetActiveOf(_continueButton, false);
  SetActiveOf(_playButton, false);

  data::LocalDataManager& local = Local();
  int stage = StageIndex();
  int target = local.MirrowRaceStageLevelTarget();
  // Completion is tested before failure and time, so a won stage can still be claimed after the
  // event's time has run out. Otherwise nine seconds or less on the event clock count as lost,
  // even if the stage is not marked failed.
  if (local.IsMirrowRaceStageCompleted()) {
    SetActiveOf(_claimButton, true);
    BindRaceButton(_clicks, _claimButton, *this, &MirrowRaceStageProgressModal::OnClickClaim);
    SetText(_stageDescription, MirrowRaceTexts::Won);
    Tracker::Feature_Track_Milestone(Tracker::Feature::_mirrow_race, Tracker::Placement::NONE, stage, 0);
  } else if (local.IsMirrowRaceStageFailed() || local.MirrowRaceEventTimeEndInSeconds() <= 9) {
    SetActiveOf(_continueButton, true);
    BindRaceButton(_clicks, _continueButton, *this, &MirrowRaceStageProgressModal::OnClickContinue);
    SetText(_stageDescription, MirrowRaceTexts::Lost);
  } else {
    SetText(_stageDescription,
            "Beat <color=#FFDE00>" + std::to_string(target) + "</color> levels before others to win amazing rewards!");
    // A stage under way: the next level is one tap away.
    if (local.MirrowRaceStartTime() > 0) {
      SetActiveOf(_playButton, true);
      BindRaceButton(_clicks, _playButton, *this, &MirrowRaceStageProgressModal::OnClickPlay);
    }
  }
  SetText(_stageText, "STAGE " + std::to_string(stage + 1));
  if (engine::Image* banner = _chestBannerImage.Get(); banner && size_t(stage) < _chestBannerSprites.size())
    banner->sprite = _chestBannerSprites[size_t(stage)];
  ShowRewards(stage);
  BindRaceButton(_clicks, _infoButton, *this, &MirrowRaceStageProgressModal::ShowInfo);

  // Lane 0 belongs to the player, so lane 1 shows bots[0], lane 2 bots[1] and so on; lanes without
  // a bot are hidden. Cars are placed at CurrentLevel while the text shows TrueLevel, which leaves
  // the gap that RunDriversAnimation drives.
  const std::vector<data::DriverInfo>& bots = local.MirrowRaceDrivers();
  for (size_t row = 1; row < _drivers.size(); ++row) {
    MirrowRaceDriverElement* element = _drivers[row].Get();
    if (!element) continue;
    bool used = row - 1 < bots.size();
    element->gameObject().SetActive(used);
    if (used) {
      const data::DriverInfo& bot = bots[row - 1];
      element->UpdateProgress(bot.Name, bot.TrueLevel, bot.CurrentLevel, target);
    }
  }
  if (!_drivers.empty())
    if (MirrowRaceDriverElement* you = _drivers[0].Get())
      you->UpdateProgress(std::string(MirrowRaceTexts::Player), local.TrueMirrowRaceStageLevelWin(),
                          local.CurrentMirrowRaceStageLevelWin(), target);
  Run(RunDriversAnimation(self));
}

// Tiles, amounts and icons are parallel lists filled by index, each checked against its own length
// because the scene may hold fewer amounts or icons than tiles. Tiles past the last reward are
// hidden.
void MirrowRaceStageProgressModal::ShowRewards(int stage) {
  std::vector<data::ResourceData> rewards = MirrowRaceStageRewards(stage);
  for (size_t i = 0; i < _rewardTiles.size(); ++i) {
    bool used = i < rewards.size();
    SetActive(_rewardTiles[i], used);
    if (!used) continue;
    if (i < _rewardAmounts.size()) SetText(_rewardAmounts[i], rewards[i].GetDescription());
    size_t type = size_t(rewards[i].resourceType);
    if (engine::Image* icon = i < _rewardIcons.size() ? _rewardIcons[i].Get() : nullptr;
        icon && type < _resourceSprites.size())
      icon->sprite = _resourceSprites[type];
  }
}

// Plays the catch-up of lanes whose shown level is behind the true one and lets the others idle.
// Input stays blocked throughout, including the settle time at the end.
engine::Task<> MirrowRaceStageProgressModal::RunDriversAnimation(Weak<MirrowRaceStageProgressModal> self) {
  core::BlockScope block;
  // Clears _animating when the coroutine's frame goes, so each exit is covered, and does so
  // through the weak handle since the modal may be gone first.
  struct Animating {
    Weak<MirrowRaceStageProgressModal> self;
    ~Animating() {
      if (MirrowRaceStageProgressModal* modal = self.Get()) modal->_animating = false;
    }
  } animating{self};
  if (MirrowRaceStageProgressModal* modal = self.Get()) modal->_animating = true;
  co_await engine::Delay(0.2f);
  MirrowRaceStageProgressModal* modal = self.Get();
  if (!modal) co_return;
  data::LocalDataManager& local = Local();
  int target = local.MirrowRaceStageLevelTarget();
  // Bots and lanes are copied because the loop suspends; the modal or the stored list may change
  // before it resumes.
  std::vector<data::DriverInfo> bots = local.MirrowRaceDrivers();
  std::vector<Weak<MirrowRaceDriverElement>> rows = modal->_drivers;
  bool moved = false;
  for (size_t i = 0; i < bots.size() && i + 1 < rows.size(); ++i) {
    MirrowRaceDriverElement* row = rows[i + 1].Get();
    if (!row) continue;
    if (bots[i].CurrentLevel < bots[i].TrueLevel) {
      moved = true;
      // Runs on the lane and is not awaited, so the cars set off a tenth of a second apart and
      // then move side by side.
      row->Run(MirrowRaceDriverElement::PlayDriverMovingAnimation(rows[i + 1], bots[i].TrueLevel, target));
      co_await engine::Delay(0.1f);
    } else {
      row->PlayIdleMoving();
    }
  }
  if (!rows.empty())
    if (MirrowRaceDriverElement* you = rows[0].Get()) {
      if (local.CurrentMirrowRaceStageLevelWin() < local.TrueMirrowRaceStageLevelWin()) {
        moved = true;
        you->Run(
            MirrowRaceDriverElement::PlayDriverMovingAnimation(rows[0], local.TrueMirrowRaceStageLevelWin(), target));
      } else {
        you->PlayIdleMoving();
      }
    }
  if (moved) {
    local.SyncMirrowRaceDriversLevel();
    co_await engine::Delay(MoveSettleSeconds);
  }
}

// Pays out a won stage. _settled lets one click through per opening, and the completion check
// turns away a stage that is no longer won.
void MirrowRaceStageProgressModal::OnClickClaim() {
  if (_settled || !Local().IsMirrowRaceStageCompleted()) return;
  _settled = true;
  ui::UiServices::Current().PlaySound("sfx_click_button");
  // Stage and rewards are read before Close and carried by value, because grant can run after the
  // modal is gone.
  int stage = StageIndex();
  std::vector<data::ResourceData> rewards = MirrowRaceStageRewards(stage);
  Close(false);
  // The stage stays won and unclaimed on disk until the chest closes and grants, so a quit with the chest open
  // offers the claim again.
  auto grant = [rewards, stage] {
    data::LocalDataManager& local = Local();
    // Checked again at the moment of granting: if the stage has changed or is no longer marked
    // won, nothing is paid and nothing advances.
    if (!local.IsMirrowRaceStageCompleted() || local.CurrentMirrowRaceStage() != stage) return;
    local.AddResources(rewards, data::ResourceEarnSourceType::MirrowRace, true, true);
    if (LiveOpsManager* manager = LiveOpsManager::Current()) {
      manager->MirrowRaceAdvanceToNextStage();
      manager->CreateNewMirrowRaceStage();
    } else {
      local.MirrowRaceAdvanceToNextStage();
      local.CreateNewMirrowRaceStage();
    }
    Open(Constant::MODAL_MIRROW_RACE);
    Tracker::Feature_Track_Claim(Tracker::Feature::_mirrow_race, Tracker::Placement::NONE, stage, 0);
  };
  presentation::VorlaxSystem* module = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
  // With effects, grant is handed over as the chest's callback; without them it runs right here,
  // so the rewards do not depend on the animation being available. StageIndex has already clamped
  // the chest index.
  if (fx)
    fx->TweenRewards(rewards, CHEST_INDEXES[size_t(stage)], false, false, grant);
  else
    grant();
}

// Leaves a lost stage by creating a new one without the advance that the claim makes first.
void MirrowRaceStageProgressModal::OnClickContinue() {
  if (_settled) return;
  _settled = true;
  ui::UiServices::Current().PlaySound("sfx_click_button");
  if (LiveOpsManager* manager = LiveOpsManager::Current())
    manager->CreateNewMirrowRaceStage();
  else
    Local().CreateNewMirrowRaceStage();
  Close(true);
  Open(Constant::MODAL_MIRROW_RACE);
}

void MirrowRaceStageProgressModal::OnClickPlay() {
  ui::UiServices::Current().PlaySound("sfx_click_button");
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  data::LocalDataManager& local = Local();
  // The prepare modal takes precedence when both unlock levels are above zero. Otherwise unlimited
  // play or one remaining life loads the level directly, and zero lives lead to the refill modal.
  if (remote.pre_booster_unlock_lv > 0 && remote.win_streak_unlock_lv > 0) {
    Open(Constant::MODAL_GAME_PREPARE);
  } else if (local.IsInUnlimitedLivesStatus() || local.GetResource(data::ResourceType::Lives) > 0) {
    if (flow::GameDirector::Exists()) flow::GameDirector::Instance().LoadLevelAndSwitchContext();
  } else {
    Open(Constant::MODAL_REFILL_LIVES_PLAY_GAME);
  }
  Close(false);
}

void MirrowRaceStageProgressModal::ShowInfo() {
  if (PanelLiveOpsGuide* guide = _panelInfoGuide.Get()) guide->Show();
}

engine::Task<> MirrowRaceStageProgressModal::Cleanup() {
  Tracker::Feature_Track_ClosePopUp(Tracker::Feature::_mirrow_race);
  co_await AwaitableModal::Cleanup();
}

// ---- The win modal's rows and the event's countdown -----------------------------------------------------------

void MirrowRaceDriverWinScreenElement::UpdateProgress(const std::string& name, int newLevel, int targetLevel,
                                                      bool isTheCurrentWinner) {
  // Kept on the row besides being shown. The finish mark follows the caller's winner flag, not a
  // comparison with the target.
  level = newLevel;
  SetText(_driverName, name);
  SetText(_driverProgress, RaceProgressText(newLevel, targetLevel));
  SetActive(_finishObject, isTheCurrentWinner);
}

// Refreshes the event's remaining time about once a second instead of on each frame. Unscaled time
// lets it go on while the time scale is zero, and the remaining seconds are floored at zero so an
// ended event shows no negative time.
void MirrowRaceDuration::Update() {
  float now = engine::Time().unscaledTime;
  if (now - _lastUpdateTime <= 1) return;
  _lastUpdateTime = now;
  _text.clear();
  core::AppendDayHourMinute(_text,
                            platform::Seconds(double(std::max<int64_t>(0, Local().MirrowRaceEventTimeEndInSeconds()))));
  SetText(_durationText, _text);
}

}  // namespace liveops
