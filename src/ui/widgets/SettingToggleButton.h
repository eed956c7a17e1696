#pragma once
// A settings switch drawn by two objects, one shown while on and one while off; a click flips it and reports the
// new state.
#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace ui {

class SettingToggleButton final : public engine::Component {
 public:
  engine::Weak<engine::GameObject> _isOnVisualObject, _isOffVisualObject;
  engine::Weak<engine::Button> _toggleButton;

  // Stores the state and the callback, takes the button's clicks and draws itself.
  void Initialize(bool isOn, std::function<void(bool)> action);
  void SetVisualization();
  // Flips the state, reports it, then redraws.
  void OnClickToggleButton();
  bool IsOn() const { return _isOn; }

 private:
  bool _isOn = false;
  std::function<void(bool)> _onValueChanged;
  engine::Subscription _click;
};

// The size and offset that fit background art of artSize to the screen (BackgroundScaleByScreen): the fitted
// canvas area is the reference stretched to the screen's aspect, and the art is scaled to cover it with a margin
// of 0.1. yOffset is the device class's shift (-400 Tablet2, -100 Tablet1, -50 TabletPhone, else 0).
struct BackgroundFit {
  float scale;
  engine::Vec2 size;
};
BackgroundFit FitBackground(engine::Vec2 screen, engine::Vec2 artSize, engine::Vec2 reference = {1080, 1920});

}  // namespace ui
