/*
 * Reads the device's online flag and, while it is off, keeps a coroutine waiting behind a panel.
 */
#include "core/InternetRequireScreen.h"

#include "core/Constants.h"
#include "core/CoreState.h"
#include "engine/async/Scheduler.h"
#include "platform/Device.h"

namespace core {

bool Constants::CheckInternet() {
  platform::Device* device = State().device();
  return device && device->Facts().online;
}

engine::Task<> SceneInternetRequireScreen::CheckInternetAtGameLoadingPhase() {
  if (Constants::CheckInternet()) co_return;
  // The token and the panel handle are copied into the coroutine before its first wait, so the
  // code after it does not touch the component's fields.
  engine::CancellationToken token = DestroyToken();
  engine::Weak<engine::GameObject> shown = panel;
  if (auto* object = shown.Get()) object->SetActive(true);
  co_await engine::WaitUntil([] { return Constants::CheckInternet(); }, token);
  co_await engine::Delay(0.5f, engine::TimeKind::Scaled, token);
  if (auto* object = shown.Get()) object->SetActive(false);
  co_await engine::Delay(0.5f, engine::TimeKind::Scaled, token);
}

}  // namespace core
