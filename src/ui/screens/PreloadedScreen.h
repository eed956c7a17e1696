#pragma once
// The base of the root screen's two always-loaded panels, the menu and the in-level HUD. The root screen
// initialises them in its order and deinitialises them when it is cleaned up; the director shows one and hides the
// other at each context switch. A hidden panel stays subscribed and still hears the events.
#include "data/definitions/Definitions.h"
#include "engine/core/Event.h"
#include "engine/localization/Localization.h"
#include "engine/scene/Component.h"
#include "flow/GameEventDispatcher.h"

namespace engine {
class CanvasGroup;
}

namespace ui {

class PreloadedScreen : public engine::Component {
 public:
  // The panel's canvas group (set by the scene); its alpha shows or hides the whole panel.
  engine::Weak<engine::CanvasGroup> ownerCanvasGroup;

  // Subscribes OnLocaleChanged, OnGameActionProceeded and OnResourceUpdated. Overrides call the base first.
  virtual void Initialize();
  // Removes those three subscriptions. Overrides call the base first.
  virtual void Deinitialize();
  // Stores isVisible and activates or deactivates the panel's object; isWin is for derived panels.
  virtual void SetContextVisibility(bool isVisible, bool isWin);
  virtual void OnLocaleChanged(const engine::Locale& locale);
  virtual void OnGameActionProceeded(data::GameActionType gameActionType);
  virtual void OnResourceUpdated(const flow::ResourceEventData& resourceEventData);

  bool IsVisible() const { return isVisible; }

 protected:
  bool isVisible = false;

 private:
  engine::SubscriptionBag _baseHandlers;
};

}  // namespace ui
