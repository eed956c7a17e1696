#pragma once
// The modal before a level started from the menu: the two pre-level boosters (extra time and rocket) as toggles,
// the win streak with its reward of the step reached, and the play button that checks lives. The choice lives in
// flow::PreBoosterManager and is read by the director at the level's start; the modal clears it each time it opens.
//
// The first opening in the unlock range (the pre-booster unlock level up to the later of the two unlock levels)
// gives one of each pre-level booster, already chosen, and shows the one-time hints.
#include <array>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/GameEventDispatcher.h"
#include "ui/navigation/Modal.h"

namespace engine {
class CanvasGroup;
}

namespace levelui {

using engine::Weak;

// One pre-level booster's toggle: locked below the unlock level, else chosen or not, with the amount owned or a
// plus that opens its purchase modal when none is owned.
class GamePrepareBoosterButton final : public engine::Component {
 public:
  data::PreBoosterType _boosterType = data::PreBoosterType::Timer;
  Weak<engine::GameObject> _lockButtonObject, _buttonObject;
  Weak<engine::GameObject> _unactiveButtonObject, _activeButtonObject;  // the not-chosen and chosen looks
  Weak<engine::Button> _lockBoosterButton, _activeBoosterButton, _deactiveBoosterButton;
  Weak<engine::Text> _amountText;
  Weak<engine::GameObject> _amountPanelObject, _buyPanelObject;

  data::PreBoosterType Type() const { return _boosterType; }
  // Shows the lock below the unlock level; otherwise the not-chosen look, the amount, and subscribes to the hub's
  // PreBoosterActivated and ResourceUpdated until Close.
  void SetUp();
  // Drops the hub subscriptions and the button handlers (also on destruction).
  void Close();
  // Shows the amount owned, or the plus when none is owned.
  void CheckAmount();
  void OnLockPreBoosterClicked();
  void OnActivePreBoosterClicked();
  void OnDeactivePreBoosterClicked();
  void ActiveBooster();
  void DeactiveBooster();
  // Opens this booster's purchase modal and waits until it has closed.
  engine::Task<> ShowPreBoosterModalPopup();
  void OnBoosterActivated(data::PreBoosterType type, bool active);
  void OnResourceUpdated(const flow::ResourceEventData& data);

 protected:
  void OnDestroy() override { Close(); }

 private:
  engine::SubscriptionBag _handlers;
};

class GamePrepareModal final : public ui::Modal<ui::ModalData> {
 public:
  static constexpr int MaxWinStreak = 5;

  Weak<engine::Button> _playButton, _closeButton;
  Weak<engine::Text> _leveText;
  Weak<engine::Button> _infoButton;
  std::vector<Weak<engine::Button>> _closeInfoButtons;
  Weak<engine::GameObject> _winStreakLockObject, _winStreakObject, _winStreakInfoObject;
  Weak<engine::Text> _winStreakLockLevelText, _winStreakText;
  // The streak's bar: its fill for each streak value 0 to 5, set through setProgress.
  std::function<void(float)> setProgress;
  std::array<float, MaxWinStreak + 1> _streakProgresses{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  std::vector<Weak<engine::GameObject>> _streakPowerUps;  // one reward picture per streak value 0 to 5
  Weak<engine::CanvasGroup> _infoBackdrop;                // the info panel's dimmed backdrop; its taps close the panel
  Weak<engine::GameObject> _winStreakInfoContent;
  std::vector<Weak<GamePrepareBoosterButton>> _boosterButtons;
  Weak<engine::GameObject> _winStreakTutObject, _preBoosterTutObject;
  Weak<engine::Button> _winStreakTutCloseButton, _preBoosterTutCloseButton;

  // Unsubscribes the toggles, then closes.
  void Close(bool playAnimation) override;
  // Closes, then starts the level when a life is left (or lives are unlimited), else opens the refill-lives modal.
  // Only the first press of an opening counts.
  void OnClickPlay();
  void OpenInfoPanel();
  void CloseInfoPanel();

  // The streak shown, for tests.
  int ShownStreak() const { return _shownStreak; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  void SetUpWinStreak(int level, int unlockLevel, bool firstVisit, bool hintShown);
  void CloseBoosterButtons();
  engine::SubscriptionBag _clicks;
  bool _played = false;
  int _shownStreak = -1;
};

}  // namespace levelui
