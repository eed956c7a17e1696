/*
 * Keeps one boolean and shows it by switching two objects in opposition; clicks count only after
 * Initialize, which subscribes to the button.
 */
#include "ui/widgets/SettingToggleButton.h"

#include "engine/scene/GameObject.h"

namespace ui {

void SettingToggleButton::Initialize(bool isOn, std::function<void(bool)> action) {
  _isOn = isOn;
  _onValueChanged = std::move(action);
  // Drops an earlier subscription even when there is no button to take its place.
  _click.Reset();
  if (engine::Button* button = _toggleButton.Get())
    _click = button->onClick.Subscribe([this] { OnClickToggleButton(); });
  SetVisualization();
}

void SettingToggleButton::SetVisualization() {
  if (engine::GameObject* on = _isOnVisualObject.Get()) on->SetActive(_isOn);
  if (engine::GameObject* off = _isOffVisualObject.Get()) off->SetActive(!_isOn);
}

void SettingToggleButton::OnClickToggleButton() {
  _isOn = !_isOn;
  if (_onValueChanged) _onValueChanged(_isOn);
  SetVisualization();
}

}  // namespace ui
