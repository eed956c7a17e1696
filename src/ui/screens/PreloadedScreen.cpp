/*
 * Keeps a panel's three event subscriptions in one bag and carries visibility over to its object.
 * The subscribed lambdas call virtual methods, so a derived panel receives events just by
 * overriding them.
 */
#include "ui/screens/PreloadedScreen.h"

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"

namespace ui {

void PreloadedScreen::Initialize() {
  // Without this, a second Initialize would deliver each event twice.
  _baseHandlers.Clear();
  if (auto* localization = engine::Runtime::Current().FindSystem<engine::Localization>())
    _baseHandlers += localization->selectedChanged.Subscribe([this](const engine::Locale& l) { OnLocaleChanged(l); });
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) {
    _baseHandlers +=
        hub->GameActionProceeded.Subscribe([this](data::GameActionType type) { OnGameActionProceeded(type); });
    _baseHandlers +=
        hub->ResourceUpdated.Subscribe([this](const flow::ResourceEventData& data) { OnResourceUpdated(data); });
  }
}

void PreloadedScreen::Deinitialize() { _baseHandlers.Clear(); }

void PreloadedScreen::SetContextVisibility(bool visible, bool /*isWin*/) {
  // Stored before the object is switched, so code that the activation runs already reads the new
  // value.
  isVisible = visible;
  gameObject().SetActive(visible);
}

void PreloadedScreen::OnLocaleChanged(const engine::Locale&) {}
void PreloadedScreen::OnGameActionProceeded(data::GameActionType) {}
void PreloadedScreen::OnResourceUpdated(const flow::ResourceEventData&) {}

}  // namespace ui
