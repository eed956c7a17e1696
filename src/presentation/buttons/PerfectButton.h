#pragma once
// Buttons and pointer helpers that templates put on widgets.
//
// PerfectButton is the click-safe button: a tap runs its listeners 0.1 s later with the click sound, and taps in
// the next 0.15 s are ignored, so a quick double tap never starts an action twice. The delays count real time, so
// buttons keep working while the game is paused or slowed. PressButton reports the start and the end of a press,
// for hold-to-act controls.
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace presentation {

class IClickable {
 public:
  virtual ~IClickable() = default;
  virtual void Click() = 0;
};

enum class ButtonSourceType : uint8_t { Other = 0, MainMenu = 1 };
enum class ButtonType : uint8_t { Other = 0, TapToPlay = 1, BuyCoin = 2 };

class PerfectButton : public engine::Button, public IClickable {
 public:
  static constexpr float ProceedOnClickDelayTime = 0.1f;  // seconds of real time from a tap to the listeners
  static constexpr float PreventSpamDelayTime = 0.15f;    // seconds of real time in which further taps are ignored

  // Tags a template sets; nothing reads them.
  ButtonSourceType buttonSourceType = ButtonSourceType::Other;
  ButtonType buttonType = ButtonType::Other;

  // A tap: ignored while guarded or not interactable; otherwise guards and presses.
  void OnPointerClick(const engine::PointerEventData& data) override;
  // Runs the listeners after the delay when the button is active; false when it is not.
  virtual bool Press();
  // Runs the listeners and the click sound at once, without delay or guard.
  void Click() override { ProceedAction(); }
  void Trigger() { ProceedAction(); }
  // The listeners, then the click sound (started, not awaited).
  void ProceedAction();
  bool IsInputBlocked() const { return _blockInput; }

 protected:
  void OnEnable() override { _blockInput = false; }

 private:
  engine::Task<> ClearGuardLater();
  engine::Task<> ProceedLater();
  bool _blockInput = false;
};

class PressButton : public engine::Button {
 public:
  engine::Event<> onPressStart;
  engine::Event<> onPressStop;
  bool IsPressing() const { return _isPressing; }

  // The standard handling first, then the flag and the event.
  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 private:
  bool _isPressing = false;
};

// Tells whether the pointer is over its object.
class PointerChecker final : public engine::Component,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler {
 public:
  bool IsPointerHover() const { return _isPointerHover; }
  void OnPointerEnter(const engine::PointerEventData&) override { _isPointerHover = true; }
  void OnPointerExit(const engine::PointerEventData&) override { _isPointerHover = false; }

 private:
  bool _isPointerHover = false;
};

// Records its button's interactable flag at its first frame (when its fields are set), for the grey look of a
// template. Without a button set it watches the button on its own object.
class DisableButtonVisual final : public engine::Component {
 public:
  engine::Weak<engine::Button> button;
  std::vector<engine::Weak<engine::Graphic>> graphics;
  bool PreviousInteractableState() const { return _previousInteractableState; }

 protected:
  void Start() override;

 private:
  bool _previousInteractableState = false;
};

}  // namespace presentation
