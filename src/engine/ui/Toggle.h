#pragma once
// An on/off switch: a button that flips isOn when clicked. Toggles in a group behave as radio buttons: turning
// one on turns the others off, and the last one on stays on unless the group allows none.
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace engine {

class GameObject;
class ToggleGroup;

class Toggle final : public Button {
 public:
  Event<bool> valueChanged;
  // Shown while on (a checkmark), hidden while off; optional.
  GameObject* onGraphic = nullptr;

  bool IsOn() const { return _on; }
  // Sets the state; valueChanged is raised on a change when notify is set.
  void SetIsOn(bool on, bool notify = true);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return _group.Get(); }

 protected:
  void Clicked() override;
  void OnDestroy() override;

 private:
  Weak<ToggleGroup> _group;
  bool _on = false;
};

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff = false;
  // The first toggle of the group that is on, or null.
  Toggle* ActiveToggle() const;

 private:
  friend class Toggle;
  std::vector<Weak<Toggle>> _toggles;
};

}  // namespace engine
