/*
 * Keeps the race event in step with the player's progress: start-up and level load cap or create
 * the event data, and a won level advances the running stage. CountLevelWin counts a win at most
 * once per level load and passes it to UpdateMirrowRaceEventOnWin, which asks for the progress
 * popup when the stage is decided and marks the flight effect as due. PlayMirrowRaceTweenFx later
 * uses up that mark. The race itself lives in LocalDataManager, while this class keeps flags and a
 * weak reference to the button.
 */
#include "liveops/LiveOpsManager.h"

#include <memory>

#include "core/Live.h"
#include "core/time/TimeManager.h"
#include "core/ui/InputBlocker.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "flow/GameDirector.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/menu/MenuScreenMirrowRaceButton.h"
#include "ui/navigation/ScreenNavigator.h"

namespace liveops {
namespace {

// The race's countdowns and wins stop this long before the event's real end.
constexpr int64_t EndMarginSeconds = 10;
constexpr int64_t WeekSeconds = int64_t{7} * 24 * 3600;

data::LocalDataManager& LiveOpsLocal() { return data::LocalDataManager::Instance(); }

engine::Task<> Landing(std::shared_ptr<bool> arrived) {
  co_await engine::WaitUntil([arrived] { return *arrived; });
}

}  // namespace

LiveOpsManager* LiveOpsManager::Current() {
  return dynamic_cast<LiveOpsManager*>(flow::GameDirector::GetLiveOpsManager());
}

bool LiveOpsManager::IsUnlocked() {
  return data::FirebaseManager::Instance().MirrowRaceConfig().IsUnlocked(LiveOpsLocal().RealCurrentLevel());
}

void LiveOpsManager::Initialize(engine::CancellationToken token) {
  BaseManager::Initialize(std::move(token));
  // The record is repaired and its end capped first, since the steps below decide from that end
  // whether to refresh the drivers or create an event.
  LiveOpsLocal().RepairMirrowRace();
  ClampEventEnd();
  PartialMirrowRaceInitialize();
  _progressOnStartUp = IsMirrowRaceStageStarted() &&
                       (LiveOpsLocal().IsMirrowRaceStageCompleted() || LiveOpsLocal().IsMirrowRaceStageFailed());
}

void LiveOpsManager::ReinitializeByLevelLoad(engine::CancellationToken token) {
  BaseManager::ReinitializeByLevelLoad(std::move(token));
  _levelWinCounted = false;
  ClampEventEnd();
  if (LiveOpsLocal().MirrowRaceEventTimeEndInSeconds() <= 0 && !IsMirrowRaceStageStarted()) CreateNewMirrowRaceEvent();
}

void LiveOpsManager::ClampEventEnd() {
  data::PlayerMirrowRaceInfoData& race = LiveOpsLocal().MirrowRace();
  // An end more than 604800 seconds ahead, such as ten days (864000), is pulled back to the next
  // Monday; an end up to exactly a week away stays, and nothing is saved for it.
  if (race.TimeStampEventEnd - core::TimeManager::NowInSeconds() <= WeekSeconds) return;
  race.TimeStampEventEnd = core::TimeManager::NextWeekdayInSeconds(platform::DayOfWeek::Monday);
  LiveOpsLocal().Save();
}

bool LiveOpsManager::IsMirrowRaceStageStarted() const { return LiveOpsLocal().MirrowRaceStartTime() > 0; }
int32_t LiveOpsManager::TruePlayerMirrowRaceLevelReached() const {
  return LiveOpsLocal().TrueMirrowRaceStageLevelWin();
}
int32_t LiveOpsManager::CurrentPlayerMirrowRaceLevelReached() const {
  return LiveOpsLocal().CurrentMirrowRaceStageLevelWin();
}
int32_t LiveOpsManager::CurrentMirrowRaceStage() const { return LiveOpsLocal().CurrentMirrowRaceStage(); }
int32_t LiveOpsManager::CurrentMirrowRaceStageLevelTarget() const {
  return LiveOpsLocal().MirrowRaceStageLevelTarget();
}
const std::vector<data::DriverInfo>& LiveOpsManager::MirrowRaceDrivers() const {
  return LiveOpsLocal().MirrowRaceDrivers();
}

void LiveOpsManager::PartialMirrowRaceInitialize() {
  if (LiveOpsLocal().MirrowRaceEventTimeEndInSeconds() > 0 || IsMirrowRaceStageStarted())
    RefreshDriver();
  else
    CreateNewMirrowRaceEvent();
}

void LiveOpsManager::RefreshDriver() {
  if (IsUnlocked() && LiveOpsLocal().MirrowRaceEventTimeEndInSeconds() > EndMarginSeconds && IsMirrowRaceStageStarted())
    LiveOpsLocal().UpdateOtherDriverProgress();
}

void LiveOpsManager::CreateNewMirrowRaceEvent() {
  LiveOpsLocal().CreateNewMirrowRaceData();
  if (ui::MenuScreenMirrowRaceButton* button = core::LiveOrNull(_mirrowRaceBtn)) button->Setup();
}

void LiveOpsManager::CreateNewMirrowRaceStage() {
  // An expired event gets wholly new race data; a new stage alone is made only while the event has
  // time left.
  if (LiveOpsLocal().MirrowRaceEventTimeEndInSeconds() <= 0)
    LiveOpsLocal().CreateNewMirrowRaceData();
  else
    LiveOpsLocal().CreateNewMirrowRaceStage();
  if (ui::MenuScreenMirrowRaceButton* button = core::LiveOrNull(_mirrowRaceBtn)) button->Refresh();
}

void LiveOpsManager::StartMirrowRaceStage() { LiveOpsLocal().StartMirrowRaceStage(); }

void LiveOpsManager::MirrowRaceAdvanceToNextStage() { LiveOpsLocal().MirrowRaceAdvanceToNextStage(); }

void LiveOpsManager::UpdateMirrowRaceEventOnWin() {
  if (!IsUnlocked() || LiveOpsLocal().MirrowRaceEventTimeEndInSeconds() <= EndMarginSeconds ||
      !IsMirrowRaceStageStarted())
    return;
  // A stage already won or lost takes no further wins. The same test after the update is therefore
  // true only when this win decided the stage, so the popup is requested once for it.
  if (LiveOpsLocal().IsMirrowRaceStageCompleted() || LiveOpsLocal().IsMirrowRaceStageFailed()) return;
  int playTime = flow::GameDirector::Exists() ? flow::GameDirector::Instance().GetLevelPlayDuration() : 0;
  bool counted = LiveOpsLocal().TryUpdateMirrowRaceEventOnWin(float(playTime));
  if (LiveOpsLocal().IsMirrowRaceStageCompleted() || LiveOpsLocal().IsMirrowRaceStageFailed()) {
    if (ui::ScreenNavigator::Exists()) ui::ScreenNavigator::Instance().RequestMirrowRaceProgressPopup();
  }
  if (counted) _needToPlayTweenFx = true;
}

void LiveOpsManager::CountLevelWin() {
  if (_levelWinCounted || !data::DataManager::Transitioned().HasJustWonLevel) return;
  // Set before the update and cleared in ReinitializeByLevelLoad, so repeated calls after the same
  // win do nothing.
  _levelWinCounted = true;
  UpdateMirrowRaceEventOnWin();
}

void LiveOpsManager::SetButton(ui::MenuScreenMirrowRaceButton& button) { _mirrowRaceBtn = button; }

engine::Task<> LiveOpsManager::PlayMirrowRaceTweenFx(engine::Weak<LiveOpsManager> self) {
  LiveOpsManager* manager = core::LiveOrNull(self);
  if (!manager || !manager->_needToPlayTweenFx) co_return;
  // Cleared before the button is checked, so a due effect without a live button is dropped, not
  // played later.
  manager->_needToPlayTweenFx = false;
  engine::Weak<ui::MenuScreenMirrowRaceButton> button = manager->_mirrowRaceBtn;
  ui::MenuScreenMirrowRaceButton* live = core::LiveOrNull(button);
  presentation::VorlaxSystem* module = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
  if (!live) co_return;
  // Cleared however the flight ends, also when the manager's scene goes first.
  struct Playing {
    engine::Weak<LiveOpsManager> self;
    explicit Playing(engine::Weak<LiveOpsManager> manager) : self(manager) {
      if (LiveOpsManager* m = self.Get()) m->_mirrowRaceFxIsPlaying = true;
    }
    ~Playing() {
      if (LiveOpsManager* m = self.Get()) m->_mirrowRaceFxIsPlaying = false;
    }
  } playing(self);
  core::BlockScope block;
  // The button first shows one win fewer than reached, 3 when the player has 4, so that the flight
  // seems to deliver the newest one.
  live->FakeSetup(manager->TruePlayerMirrowRaceLevelReached() - 1);
  // Shared because the landing callback can run after the timeout has ended this coroutine; a
  // local bool would then be gone.
  auto arrived = std::make_shared<bool>(false);
  if (fx)
    fx->TweenMirrowRace(live->TweenFxStart(), live->TweenFxEnd(), [arrived] { *arrived = true; });
  else
    *arrived = true;
  // A flight that never lands (its icon lost with the scene) must not hold the input for ever.
  co_await engine::Timeout(Landing(arrived), FlyLimitSeconds);
  // The button may have been destroyed during the wait, so it is looked up again through the weak
  // reference; the pointer in live must not be used past the await.
  if (ui::MenuScreenMirrowRaceButton* again = core::LiveOrNull(button)) again->Bounce();
}

}  // namespace liveops
