#pragma once
// Lives: the level manager that keeps the saved lives timers up to date, and the widget that shows the lives state
// (full, not full with the countdown to the next life, or unlimited with its countdown) and runs the countdowns.
// The same widget sits on the lose modals, which set it up without end actions. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/BaseManager.h"

namespace flow {

enum class LivesResourceStatusType { Full = 0, NotFull = 1, Unlimited = 2 };

// A countdown label to a moment in stored seconds (core::TimeManager). The text changes once a second, as
// "mm:ss" or "hh:mm:ss"; at the end the action runs once. Stopped, it neither writes nor acts.
class LivesCountdown final : public engine::Component {
 public:
  engine::Weak<engine::Text> timeText;

  // Counts down to `endInSeconds`; `finished` (may be empty) runs once at the end. Replaces a running countdown.
  void StartCountdown(int64_t endInSeconds, std::function<void()> finished);
  // Stops without acting.
  void Dispose();
  bool IsRunning() const { return _running; }
  int64_t EndInSeconds() const { return _end; }

 protected:
  void Update() override;

 private:
  void Show(int64_t remaining);
  std::function<void()> _finished;
  int64_t _end = 0;
  int64_t _shown = -1;
  bool _running = false;
};

class LivesResourceElement final : public engine::Component {
 public:
  static constexpr const char* RefillLivesModalKey = "prefab_modal_refill_lives";

  engine::Weak<engine::GameObject> fullLivesStatusPanelObject;
  engine::Weak<engine::Text> fullLivesText;
  engine::Weak<engine::GameObject> notFullLivesStatusPanelObject;
  engine::Weak<engine::Text> currentLivesText;
  engine::Weak<LivesCountdown> restoreNextLivesTimeRemainElement;
  engine::Weak<engine::Button> refillLivesButton;
  engine::Weak<engine::GameObject> unlimitedLivesStatusPanelObject;
  engine::Weak<LivesCountdown> unlimitedRemainTimeRemainElement;

  // Raised with RefillLivesModalKey when the refill button is clicked, as the navigator opens that modal.
  engine::Event<const char*> refillRequested;

  // Keeps the two end actions (either may be empty), follows LivesResourceUpdated and rebuilds. Does nothing
  // before the game event hub exists or when already set up.
  void Initialize(std::function<void()> onUnlimitedLivesTimeRemainFinished,
                  std::function<void()> onRestoreNextLifeTimeRemainFinished);
  // Drops the actions and stops following the hub; the running countdowns are left as they are.
  void Deinitialize();
  // Rebuilds the widget from the lives state.
  void SetUp();
  void OnClickRefillLivesButton();

  bool IsInited() const { return _isInited; }
  LivesResourceStatusType Status() const { return _status; }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  std::function<void()> _onUnlimitedFinished, _onRestoreNextLifeFinished;
  engine::Subscription _livesUpdated, _refillClick;
  LivesResourceStatusType _status = LivesResourceStatusType::Full;
  bool _isInited = false;
};

// Keeps the lives timers running on the wall clock, whether or not a widget shows them (the menu's is hidden during a
// level): once a second it grants what the clock has earned, every whole life period that has passed (the clock
// may have jumped past several between two frames), and ends an unlimited period that is over, raising
// LivesResourceUpdated when anything changed.
class LivesResourceManager final : public BaseManager {
 public:
  engine::Weak<LivesResourceElement> livesResourceElement;

  // Brings the saved timers up to date and sets the widget up with the two end actions.
  void Initialize(engine::CancellationToken token) override;
  // On resume: the widget is taken down, the timers brought up to date and the widget set up again; a change of
  // lives meanwhile is announced.
  void HandleOnApplicationPause(bool paused) override;
  void OnUnlimitedLivesTimeRemainFinished();
  // The next-life countdown shown reached zero: the lives of every whole period passed are granted.
  void OnRestoreNextLifeTimeRemainFinished();
  // Grants what is due now; false when nothing was.
  bool CatchUpDueTimers();

 protected:
  void OnApplicationPause(bool paused) override { HandleOnApplicationPause(paused); }
  void Update() override;

 private:
  void CatchUpAndSetUp();
  int64_t _checkedAt = 0;
};

}  // namespace flow
