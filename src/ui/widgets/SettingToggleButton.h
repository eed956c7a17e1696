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

}  // namespace ui
