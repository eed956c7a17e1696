/*
 * Implements what modals share whatever their data type: closing through the navigator, the
 * backdrop tap and the cleanup. WillPush ties the modal to its backdrop, and DidPop leads into the
 * virtual Cleanup, which runs the close callback.
 */
#include "ui/navigation/Modal.h"

#include "core/ui/Toast.h"
#include "engine/navigation/Backdrop.h"
#include "engine/navigation/WindowContainer.h"
#include "engine/scene/GameObject.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"

namespace ui {

namespace detail {

// The state is taken by value, so the coroutine keeps it alive and the predicate may hold it by
// reference. A null state counts as closed.
engine::Task<> WaitForClose(OpeningState state) {
  if (!state || state->Value() != 0) co_return;
  co_await engine::WaitUntil([&state] { return state->Value() != 0; });
}

}  // namespace detail

void ModalBase::Close(bool playAnimation) {
  if (!IsActiveAndEnabled() || IsDestroying()) return;
  ScreenNavigator::Instance().ClosePopModal(*this, playAnimation);
}

void ModalBase::ShowToast(std::string text) { core::ToastManager::Instance().Show(std::move(text)); }

engine::Backdrop* ModalBase::ModalBackdrop() const {
  engine::WindowContainer* container = Container();
  return container ? container->BackdropOf(*this) : nullptr;
}

engine::Task<> ModalBase::WillPush() {
  if (engine::Backdrop* backdrop = ModalBackdrop()) {
    backdrop->color = dimColor;
    // The backdrop does not close by itself, so that OnBackdropTapped alone decides.
    backdrop->closeOnTap = false;
    engine::Weak<ModalBase> self(this);
    _backdropTap = backdrop->tapped.Subscribe([self](engine::Backdrop&) {
      if (ModalBase* modal = self.Get()) modal->OnBackdropTapped();
    });
  }
  return engine::CompletedTask();
}

void ModalBase::OnBackdropTapped() {
  // Taken out before the call, so that a new callback set from inside it survives for the next
  // tap.
  if (auto callback = std::exchange(_backdropCallback, nullptr)) callback();
  if (!closeOnBackdropTap) return;
  UiServices::Current().PlaySound("sfx_click_button");
  if (ScreenNavigator::Exists()) ScreenNavigator::Instance().ClosePopModal(*this, true);
}

engine::Task<> ModalBase::DidPop() { return Cleanup(); }

engine::Task<> ModalBase::Cleanup() {
  ++_cleanups;
  if (auto callback = TakeClosedCallback()) callback();
  return engine::CompletedTask();
}

}  // namespace ui
