#pragma once
// The base of every page of the menu's pager (the shop, home and leaderboard pages). The menu screen forwards its
// own life cycle and events to each page through it, and the pager tells a page that it was selected or left.
#include "data/definitions/Definitions.h"
#include "engine/scene/Component.h"

namespace ui {

class MenuScreenPanel : public engine::Component {
 public:
  // Engine time (scaled seconds) at which the pager last made this page the current one.
  float startActiveTime = 0;

  // Once, when the menu screen is initialised, and once when it is torn down.
  virtual void Initialize() {}
  virtual void Deinitialize() {}
  // Each time the menu is shown or hidden.
  virtual void SetContextVisibility(bool isVisible) { (void)isVisible; }
  // The pager moved away from this page.
  virtual void OnPanelDeselected() {}
  virtual void SyncLocaleInfo() {}
  // Every game action the menu hears, whether or not this page is current or the menu shown.
  virtual void HandleGameActionProceeded(data::GameActionType gameActionType) { (void)gameActionType; }
  // The pager made this page the current one: plays the click and stamps startActiveTime. Overrides call it first.
  virtual void OnPanelSelected();
};

}  // namespace ui
