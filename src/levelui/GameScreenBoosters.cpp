// The HUD's booster side: the bar, the hammer and bomb views, the booster offer and the unlock tutorials.
#include <algorithm>

#include "core/ui/InputBlocker.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/BoosterTutorialModal.h"
#include "levelui/GameScreen.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace levelui {

using data::BoosterType;
using data::GameActionType;

namespace {

using util::live::SetActive;
}  // namespace

// ---- The bar ------------------------------------------------------------------------------------------------------

GameScreenBoosterButton* GameScreen::BoosterButtonOf(BoosterType type) {
  // Buttons are held by weak handles, so one that has been destroyed is skipped. The first match
  // wins, and callers must handle null when the bar has no button of this type.
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get(); b && b->BoosterType() == type) return b;
  return nullptr;
}

// Only the order on screen changes here: `_boosterButtons` keeps the template's order, so code
// that needs the bar's order has to read the sibling indices, as QueueBoosterTutorials does.
void GameScreen::SetUpBoosterButtons() {
  std::vector<std::pair<int, GameScreenBoosterButton*>> byUnlock;
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons) {
    GameScreenBoosterButton* button = booster.Get();
    if (!button) continue;
    // The unlock level serves twice: it is handed to the button and is the sort key below.
    int unlock = BoosterUnlockLevel(button->BoosterType());
    button->Init(unlock);
    byUnlock.emplace_back(unlock, button);
  }
  // A stable insertion sort: equal unlock levels keep the template's order.
  for (size_t i = 1; i < byUnlock.size(); ++i)
    for (size_t j = i; j > 0 && byUnlock[j - 1].first > byUnlock[j].first; --j) std::swap(byUnlock[j - 1], byUnlock[j]);
  // Each call moves a button behind all its siblings, so walking from the earliest unlock to the
  // latest leaves them in that order. Unlock levels 9, 5, 5 in the template come out as 5, 5, 9,
  // with the two fives not swapped.
  for (auto& [unlock, button] : byUnlock) button->gameObject().SetAsLastSibling();
}

void GameScreen::UpdateBoostersVisual() {
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get()) b->SetUpUI();
}

void GameScreen::DisableBoosterButtons() {
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get()) b->SetInteractability(false);
}

// The freezer gets an explicit false in a no-timer level instead of being skipped, so calling this
// also turns it off if it was still on.
void GameScreen::EnableBoosterButtons() {
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get())
      b->SetInteractability(!(b->BoosterType() == BoosterType::Freezer && _isNoTimerThisLevel));
}

// Does nothing unless a booster is in use. Hammer and bomb are ended by raising their stop action,
// the same one their cancel calls raise. The freezer view is closed directly, and only after a
// win; after any other end type it is left as it is.
void GameScreen::CheckResetBoostersUsage() {
  if (!_isTriggeringBooster) return;
  switch (_triggeredBoosterType) {
    case BoosterType::Bomb:
      flow::RaiseGameAction(GameActionType::StoppedBombBooster);
      break;
    case BoosterType::Hammer:
      flow::RaiseGameAction(GameActionType::StoppedHammerBooster);
      break;
    case BoosterType::Freezer:
      if (flow::GameDirector::Flags().LastLevelEndType == data::LevelEndType::Won) TriggerStopUsingFreezerBooster();
      break;
  }
}

// ---- The hammer and bomb views ------------------------------------------------------------------------------------

void GameScreen::SetUsageView(bool inUse) {
  // Passing false does not simply show all three buttons. Each one's own condition is evaluated
  // again: settings and replay stay hidden on level 1, settings also needs its modal's template,
  // and replay needs the countdown to have started.
  SetActive(_settingsButton, !inUse && data::LocalDataManager::Instance().RealCurrentLevel() != 1 &&
                                 engine::Runtime::Current().world().HasTemplate(data::Constant::MODAL_SETTINGS));
  SetActive(_replayButton, !inUse && flow::GameDirector::Flags().IsGameCountDownStarted &&
                               data::LocalDataManager::Instance().RealCurrentLevel() != 1);
  SetActive(_returnButton, !inUse);
}

void GameScreen::TriggerStartUsingHammerBooster(bool isFromTutorial) {
  _isTriggeringBooster = true;
  _triggeredBoosterType = BoosterType::Hammer;
  HideBoosterHint();
  SetUsageView(true);
  // During the tutorial the close button is hidden, so the player cannot back out of the hammer
  // with it.
  SetActive(_closeHammerBoosterUsageButton, !isFromTutorial);
  if (engine::GameObject* view = _hammerBoosterUsageObject.Get()) {
    view->SetActive(true);
    // The view pops from 0.6 to full size in 0.3 s, slightly overshooting through OutBack. The
    // tween runs on unscaled time, so a slowed or stopped game clock does not hold it up.
    view->transform().SetLocalScale(0.6f);
    engine::TweenScale(view->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetUnscaled().SetTarget(*view);
  }
  // A hammer started again within the 0.3 s default wait after the last stop would otherwise be
  // hit by the pending call, which scales the buttons up and hides the view in the middle of the
  // new use. The exchange also clears the stored id, so it is not cancelled twice.
  engine::CurrentScheduler().CancelCall(std::exchange(_scaleUpCall, 0));
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get())
      b->DoScaleDownAnimation(_hammerBoosterUsageDoAnimationScaleOtherBoostersDuration);
}

void GameScreen::TriggerStartUsingBombBooster(bool isFromTutorial) {
  (void)isFromTutorial;
  _isTriggeringBooster = true;
  _triggeredBoosterType = BoosterType::Bomb;
  HideBoosterHint();
  SetUsageView(true);
  SetActive(_bombBoosterUsageObject, true);
  engine::CurrentScheduler().CancelCall(std::exchange(_scaleUpCall, 0));
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get())
      b->DoScaleDownAnimation(_magnetBoosterUsageDoAnimationScaleOtherBoostersDuration);
}

// The flag and the top buttons change at once, while the hammer view and the shrunken boosters
// stay as they are until the delayed call fires.
void GameScreen::TriggerStopUsingHammerBooster() {
  _isTriggeringBooster = false;
  SetUsageView(false);
  SetActive(_closeHammerBoosterUsageButton, false);
  ScaleBoostersBackAfter(_waitForHammerBoosterUsageStopDuration,
                         _hammerBoosterUsageDoAnimationScaleOtherBoostersDuration, _hammerBoosterUsageObject);
}

// Despite the name, this is the counterpart of TriggerStartUsingBombBooster: it ends the bomb
// view, using the durations named after the magnet.
void GameScreen::TriggerStopUsingMagnetBooster() {
  _isTriggeringBooster = false;
  SetUsageView(false);
  ScaleBoostersBackAfter(_waitForMagnetBoosterUsageStopDuration,
                         _magnetBoosterUsageDoAnimationScaleOtherBoostersDuration, _bombBoosterUsageObject);
}

// Replaces any scale-up still pending, so at most one is outstanding. With the defaults, the view
// disappears 0.3 s after the stop, at the moment the 0.25 s scale-up begins rather than when it
// ends.
void GameScreen::ScaleBoostersBackAfter(float wait, float duration, Weak<engine::GameObject> usageView) {
  Weak<GameScreen> self(*this);
  engine::CurrentScheduler().CancelCall(_scaleUpCall);
  _scaleUpCall = engine::Invoke(
      wait,
      [self, duration, usageView] {
        // The call runs later, so the screen is looked up again through its weak handle instead of
        // capturing `this`.
        GameScreen* screen = self.Get();
        if (!screen) return;
        // The id is spent once the call has fired; zeroing it keeps a later cancel from using a
        // stale id.
        screen->_scaleUpCall = 0;
        for (const Weak<GameScreenBoosterButton>& booster : screen->_boosterButtons)
          if (GameScreenBoosterButton* b = booster.Get()) b->DoScaleUpAnimation(duration);
        SetActive(usageView, false);
      },
      DestroyToken(), engine::TimeKind::Unscaled);
}

void GameScreen::OnClickCloseHammerBoosterUsageButton() { CancelHammerBoosterUsage(); }
void GameScreen::OnClickCloseMagnetBoosterUsageButton() { CancelBombBoosterUsage(); }
// The cancel calls only raise the action. The HUD's own state changes in the TriggerStop methods,
// so nothing on screen may be assumed changed by the lines here.
void GameScreen::CancelHammerBoosterUsage() { flow::RaiseGameAction(GameActionType::StoppedHammerBooster); }
void GameScreen::CancelBombBoosterUsage() { flow::RaiseGameAction(GameActionType::StoppedBombBooster); }

// ---- The offer ----------------------------------------------------------------------------------------------------

std::optional<BoosterType> GameScreen::BoosterToOffer(float timeLeft, float timePlayed, float clearedProgress,
                                                      int loseStreak, data::LevelDifficultyType difficulty) {
  const data::BoosterOfferConfigData& config = data::FirebaseManager::Instance().BoosterOfferConfig();
  // Any difficulty other than Hard and SuperHard uses the normal threshold.
  int threshold = difficulty == data::LevelDifficultyType::Hard        ? config.HammerLoseCountHard()
                  : difficulty == data::LevelDifficultyType::SuperHard ? config.HammerLoseCountSuperHard()
                                                                       : config.HammerLoseCountNormal();
  // The order sets the priority: low time beats an untouched board, which beats a lose streak. The
  // time limits are strict: with a freezer time of 20, 19.5 s left offers the freezer and exactly
  // 20 does not. The lose streak counts from the threshold itself.
  if (timeLeft < float(config.FreezerTime())) return BoosterType::Freezer;
  if (timePlayed > float(config.BombTime()) && clearedProgress <= 0) return BoosterType::Bomb;
  if (timePlayed > float(config.HammerTime()) && loseStreak >= threshold) return BoosterType::Hammer;
  return std::nullopt;
}

engine::Task<> GameScreen::RunTaskProcessBoosterOffer(engine::CancellationToken token) {
  const data::BoosterOfferConfigData& config = data::FirebaseManager::Instance().BoosterOfferConfig();
  if (!config.IsUnlocked(data::LocalDataManager::Instance().RealCurrentLevel())) co_return;
  GameScreenBoosterOfferButton* offer = _boosterOfferButton.Get();
  if (!offer) co_return;
  // A cancelled wait (the next level loads) must not leave this level's offer on the next one.
  struct HideOnExit {
    Weak<GameScreenBoosterOfferButton> offer;
    ~HideOnExit() {
      // The weak handle covers a button destroyed during a wait, and IsShowed covers leaving
      // before an offer was made or after it was already hidden.
      if (GameScreenBoosterOfferButton* o = offer.Get(); o && o->IsShowed()) o->HideOffer();
    }
  } hide{Weak<GameScreenBoosterOfferButton>(*offer)};
  // The difficulty is read once, whereas the clock, the cleared progress and the lose streak are
  // read afresh in each round.
  auto difficulty = data::ConfigDataManager::Instance().CurrentLevelDifficultyType();
  std::optional<BoosterType> offered;
  while (!offered) {
    float cleared = flow::GameDirector::Exists() ? flow::GameDirector::Instance().GetLevelBlocksClearedProgress() : 0;
    offered = BoosterToOffer(_playDuration, _levelPlayTimeDuration, cleared,
                             data::LocalDataManager::Instance().LoseStreak(), difficulty);
    // The first check is immediate, then one follows per second of game time, so an offer can come
    // up to a second after its condition is met. Scaled time means no checks while the game clock
    // stands still.
    if (!offered) co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
  // The waits above may have outlived the button, so it is fetched again rather than using the raw
  // pointer from the start.
  if (GameScreenBoosterOfferButton* o = hide.offer.Get()) {
    // The offer stands over the button of the booster it offers, clear of the board.
    engine::GameObject* shown = o->_showObject.Get();
    auto* shownRect = shown ? shown->Get<engine::RectTransform>() : nullptr;
    // If the matching button or the rectangle is missing, the offer is still shown, just not
    // moved.
    if (GameScreenBoosterButton* button = BoosterButtonOf(*offered); shownRect && button)
      PlaceOver(*shownRect, button->gameObject());
    o->ShowOffer(*offered);
  }
  // This wait is what keeps the offer up: when it ends, the coroutine finishes and the guard's
  // destructor hides the offer.
  co_await engine::Delay(float(config.OfferShowTime()), engine::TimeKind::Scaled, token);
}

// ---- Unlock tutorials and the hint after them ---------------------------------------------------------------------

void GameScreen::QueueBoosterTutorials(ui::ScreenNavigator& navigator) {
  // In bar order, so the tutorials come in the order of the buttons.
  std::vector<GameScreenBoosterButton*> buttons;
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get()) buttons.push_back(b);
  // Sorts by sibling index, which SetUpBoosterButtons sets; it has to run first for the tutorials
  // to follow the unlock order.
  for (size_t i = 1; i < buttons.size(); ++i)
    for (size_t j = i; j > 0 && buttons[j - 1]->gameObject().SiblingIndex() > buttons[j]->gameObject().SiblingIndex();
         --j)
      std::swap(buttons[j - 1], buttons[j]);
  std::vector<GameScreenBoosterButton*> due;
  for (GameScreenBoosterButton* button : buttons)
    if (button->CheckUpdateUnlockedStatus()) due.push_back(button);
  // Leaves before the block is raised, since with an empty queue no tutorial would come to lift
  // it.
  if (due.empty()) return;
  // The board waits behind a block from now until each introduction is on the screen, so that no move slips in
  // while one is on its way.
  _tutorialBlock.emplace();
  Weak<GameScreen> self(*this);
  for (size_t i = 0; i < due.size(); ++i) {
    Weak<GameScreenBoosterButton> held(*due[i]);
    // True for all but the last: two due tutorials get true, then false.
    bool more = i + 1 < due.size();
    navigator.Enqueue([self, held, more] { return ShowBoosterTutorial(self, held, more); });
  }
}

// Static, with weak handles passed by value, because the screen or the button may be destroyed
// while the popup is awaited. Nothing here may use a pointer from before the await without looking
// it up again.
engine::Task<> GameScreen::ShowBoosterTutorial(Weak<GameScreen> self, Weak<GameScreenBoosterButton> button, bool more) {
  GameScreenBoosterButton* target = button.Get();
  if (!target || !ui::ScreenNavigator::Exists()) co_return;
  // Copied before the wait, so the callback below can record the tutorial even if the button is
  // gone.
  BoosterType type = target->BoosterType();
  auto data =
      std::make_shared<BoosterTutorialModalData>(Weak<engine::GameObject>(target->gameObject()), [self, button] {
        GameScreen* screen = self.Get();
        GameScreenBoosterButton* landed = button.Get();
        if (!screen || !landed) return;
        // The button's unlocked look comes first, then the hint is placed over it.
        landed->UpdateUnlockStatus();
        screen->ShowBoosterHint(landed->BoosterType(), landed->gameObject());
      });
  co_await ui::ScreenNavigator::Instance().DisplayPopupAsync(
      std::string(BoosterTutorialModalKey(type)), std::move(data), [self, type] {
        // Recorded whether or not the screen still exists; only lifting the block needs the
        // screen.
        data::LocalDataManager::Instance().SetShowedBoosterUnlockedTutorialBitmask(type);
        if (GameScreen* screen = self.Get()) screen->_tutorialBlock.reset();
      });
  GameScreen* screen = self.Get();
  if (screen) {
    // Lifts the block even if the callback above did not run, then raises it again when another
    // tutorial follows. With three due, it is back up after the first and the second and stays off
    // after the third.
    screen->_tutorialBlock.reset();
    if (more) screen->_tutorialBlock.emplace();
  }
}

void GameScreen::ShowBoosterHint(BoosterType type, engine::GameObject& button) {
  engine::GameObject* panel = _boosterHintPanel.Get();
  if (!panel) return;
  _hintedBoosterType = type;
  // Types count from 1 and the icons from 0, so type 2 turns on index 1 and turns the other two
  // off.
  for (size_t i = 0; i < _boosterHintIcons.size(); ++i) SetActive(_boosterHintIcons[i], int(i) + 1 == int(type));
  panel->SetActive(true);
  engine::GameObject* holder = _boosterHintIconHolder.Get();
  auto* holderRect = holder ? holder->Get<engine::RectTransform>() : nullptr;
  // When placing fails, the panel stays open with its icon and only the positioning is skipped.
  if (!holderRect || !PlaceOver(*holderRect, button)) return;
  auto* canvas = gameObject().GetInParent<engine::Canvas>();
  float scale = canvas ? canvas->Scale() : 1;
  // The rectangle can be dereferenced unchecked because PlaceOver returns true only if the HUD has
  // one.
  engine::Rect hud = gameObject().Get<engine::RectTransform>()->ScreenRect();
  // The hint's bubble slides sideways to stay on the screen; its pointer stays over the button.
  float width = hud.width / scale, x = holderRect->anchoredPosition.x;
  for (const Weak<engine::GameObject>& icon : _boosterHintIcons) {
    engine::GameObject* tip = icon ? icon->Find("Tip") : nullptr;
    engine::GameObject* pointer = tip ? tip->Find("Tooltip/Pointer") : nullptr;
    auto* tipRect = tip ? tip->Get<engine::RectTransform>() : nullptr;
    auto* pointerRect = pointer ? pointer->Get<engine::RectTransform>() : nullptr;
    if (!tipRect || !pointerRect) continue;
    constexpr float margin = 24;
    float half = tipRect->sizeDelta.x * 0.5f;
    // The range of shifts that keeps both edges of the tip 24 units inside the screen. With width
    // 1080, x 100 and a tip 400 wide, it runs from 124 to 756, so the tip moves 124 right and its
    // left edge lands at 24.
    float lowest = margin + half - x, highest = width - margin - half - x;
    // Zero is the wish, clamped into the range. A tip too wide for both margins makes the range
    // empty, which std::clamp does not allow, so it stays centred instead.
    float shift = lowest > highest ? 0 : std::clamp(0.0f, lowest, highest);
    // Assigned, not added, so showing the hint again does not pile up shifts. The pointer, a
    // descendant of the tip, takes the opposite shift to stay over the button.
    tipRect->anchoredPosition.x = shift;
    pointerRect->anchoredPosition.x = -shift;
  }
}

// Returns false and leaves `moved` untouched if either side lacks a RectTransform. Without a
// parent canvas the scale counts as 1.
bool GameScreen::PlaceOver(engine::RectTransform& moved, engine::GameObject& target) {
  auto* hudRect = gameObject().Get<engine::RectTransform>();
  auto* targetRect = target.Get<engine::RectTransform>();
  if (!hudRect || !targetRect) return false;
  auto* canvas = gameObject().GetInParent<engine::Canvas>();
  float scale = canvas ? canvas->Scale() : 1;
  engine::Rect hud = hudRect->ScreenRect();
  // For a HUD at 0,0 that is 1920 pixels high with scale 2, a target centred at (200, 1800) gives
  // (200, 120) / 2 = (100, 60).
  engine::Vec2 centre = targetRect->ScreenRect().Center();
  // Screen pixels (y down) to units from the HUD's bottom left corner (y up).
  moved.anchoredPosition = engine::Vec2(centre.x - hud.x, hud.y + hud.height - centre.y) / scale;
  return true;
}

void GameScreen::HideBoosterHint() { SetActive(_boosterHintPanel, false); }

void GameScreen::OnClickBoosterHint() {
  engine::GameObject* panel = _boosterHintPanel.Get();
  // A tap arriving after the hint has closed is ignored, so one hint triggers its booster at most
  // once.
  if (!panel || !panel->ActiveSelf()) return;
  HideBoosterHint();
  ui::UiServices::Current().PlaySound("sfx_click_button");
  // Uses the type stored by ShowBoosterHint. Without a dispatcher the tap only closes the hint and
  // plays the sound.
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->BoosterTriggered.Raise(_hintedBoosterType, true);
}

}  // namespace levelui
