#include "ui/navigation/Screen.h"

#include "core/ui/Toast.h"
#include "ui/navigation/ScreenNavigator.h"

namespace ui {

void ScreenBase::Close(bool playAnimation) {
  if (!IsActiveAndEnabled() || IsDestroying() || !ScreenNavigator::Exists()) return;
  ScreenNavigator::Instance().ClosePopScreen(playAnimation);
}

void ScreenBase::ShowToast(std::string text) { core::ToastManager::Instance().Show(std::move(text)); }

engine::Task<> ScreenBase::CleanUp() {
  if (auto callback = TakeClosedCallback()) callback();
  return engine::CompletedTask();
}

engine::Task<> ScreenBase::RunCleanUp() {
  if (!std::exchange(_loaded, false)) return engine::CompletedTask();
  return CleanUp();
}

void ScreenBase::OnDestroy() {
  // A screen that was never popped (the root) is cleaned up with its object; the clean-up does not wait.
  engine::Task<> cleanup = RunCleanUp();
  static_cast<void>(cleanup);
}

}  // namespace ui
