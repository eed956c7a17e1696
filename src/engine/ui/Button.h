#pragma once
// A button: raises onClick when tapped while interactable (its own flag and every canvas group above). While
// held under the pointer it squashes to pressedScale and springs back on release.
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
 public:
  Event<> onClick;
  bool interactable = true;
  float pressedScale = 0.92f;
  float squashSpeed = 12;  // scale units per second (unscaled time)
  // Tinted with disabledColor while not interactable, when set.
  Graphic* targetGraphic = nullptr;
  Color disabledColor = Color::Hex(0xB0B0B0);

  // Own flag and canvas groups.
  bool IsInteractable() const;
  // Held down with the pointer over it.
  bool IsPressed() const { return _held && _inside && IsInteractable(); }
  // Clicks as if tapped (for keys and the test driver); nothing when not interactable.
  void Click();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

 protected:
  void Update() override;
  void OnDisable() override;
  // Called on a click before onClick is raised.
  virtual void Clicked() {}

 private:
  float _squash = 1;
  Color _enabledColor = Color::White();
  bool _held = false;
  bool _inside = false;
  bool _tinted = false;
};

}  // namespace engine
