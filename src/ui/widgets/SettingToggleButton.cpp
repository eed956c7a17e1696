#include "ui/widgets/SettingToggleButton.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace ui {

void SettingToggleButton::Initialize(bool isOn, std::function<void(bool)> action) {
  _isOn = isOn;
  _onValueChanged = std::move(action);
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

BackgroundFit FitBackground(engine::Vec2 screen, engine::Vec2 art, engine::Vec2 reference) {
  engine::Vec2 fitted;
  if (screen.x / screen.y > reference.x / reference.y) {
    fitted = {std::floor(screen.x / screen.y * reference.y), reference.y};
  } else {
    fitted = {reference.x, std::floor(screen.y / screen.x * reference.x)};
  }
  float scale = std::max(fitted.y / art.y + 0.1f, fitted.x / art.x + 0.1f);
  return {scale, art * scale};
}

}  // namespace ui
