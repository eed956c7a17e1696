/*
 * Keeps a toggle's state, its graphic and its group's member list in step. Clicks go through
 * SetIsOn, which turns the other members off before this one turns on.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on && _group) {
    ToggleGroup* group = _group.Get();
    // Copied: turning one off may run handlers that change the group.
    std::vector<Weak<Toggle>> others = group->_toggles;
    for (auto& weak : others)
      if (Toggle* t = weak.Get(); t && t != this && t->_on) t->SetIsOn(false, notify);
  }
  // Done before the early return, so a graphic assigned later is corrected even when the state is
  // unchanged.
  if (onGraphic) onGraphic->SetActive(on);
  if (_on == on) return;
  _on = on;
  if (notify) valueChanged.Raise(on);
}

void Toggle::Clicked() {
  if (_on && _group && !_group->allowSwitchOff) return;
  SetIsOn(!_on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.Get())
    std::erase_if(old->_toggles, [this](const Weak<Toggle>& t) { return t.Get() == this || !t; });
  _group = group;
  if (group) {
    group->_toggles.emplace_back(this);
    // A toggle that is on gives way, without raising valueChanged, when the group already has one
    // on.
    if (_on)
      for (auto& weak : group->_toggles)
        if (Toggle* t = weak.Get(); t && t != this && t->_on) {
          SetIsOn(false, false);
          break;
        }
  }
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

Toggle* ToggleGroup::ActiveToggle() const {
  for (auto& weak : _toggles)
    if (Toggle* t = weak.Get(); t && t->IsOn()) return t;
  return nullptr;
}

}  // namespace engine
