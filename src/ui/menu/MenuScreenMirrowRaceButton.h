#pragma once
// The weekly race's button on the menu's home page. While no stage runs it counts down to the event's end; with a
// stage running it shows the player's count against the stage's target, or how the stage went. A win counted
// during a level flies to it (LiveOpsManager::PlayMirrowRaceTweenFx) when the button next refreshes.
#include <optional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/menu/MenuOfferButtons.h"

namespace ui {

class MenuScreenMirrowRaceButton final : public MenuOfferButtonElement {
 public:
  static constexpr std::string_view EndedText = "Ended!";
  static constexpr std::string_view CompletedText = "Completed";
  static constexpr std::string_view FailedText = "Failed";

  // Set by the scene.
  engine::Weak<engine::Text> _counDownText;
  engine::Weak<engine::Image> _progressFill;
  engine::Weak<engine::RectTransform> _tweenFxFrom, _tweenFxTo;
  engine::Weak<engine::RectTransform> _iconTr;

  // Shown exactly while the race is unlocked; registers with the race driver either way, then refreshes.
  void Setup();
  void SetUp() override { Setup(); }
  // Restarts the countdown routine, which first plays a waiting win's fly effect.
  void Refresh();
  // Shows `level` of the current stage's target, as before a win's icon lands.
  void FakeSetup(int level);
  void Bounce();
  // Opens the progress modal while a stage runs, the race modal otherwise.
  void OpenRace();

  engine::RectTransform* TweenFxStart() const { return _tweenFxFrom.Get(); }
  engine::RectTransform* TweenFxEnd() const { return _tweenFxTo.Get(); }
  int EventTimeRemains() const { return _eventTimeRemains; }

 protected:
  void OnDisable() override { _timeRemainsCountDownSource.reset(); }
  void OnDestroy() override { _timeRemainsCountDownSource.reset(); }

 private:
  static engine::Task<> RunCountDown(engine::Weak<MenuScreenMirrowRaceButton> self, engine::CancellationToken token);
  void ShowFinalState();
  int _eventTimeRemains = 0;
  std::optional<engine::CancellationSource> _timeRemainsCountDownSource;
  engine::Subscription _raceClick;
  std::string _text;
};

}  // namespace ui
