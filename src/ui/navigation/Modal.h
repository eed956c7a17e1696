#pragma once
// The bases of every modal. A modal is opened only through the navigator, by its template key, with a ModalData
// (or a subclass) or none. The navigation container calls the load hook with the push's argument before the modal
// shows, and the removal hook once after its exit transition; the bases turn these into Initialize and Cleanup.
//
//   Initialize(data)  the argument as the modal's own data type (none for another type), kept in ownerModalData
//   Cleanup()         runs the data's close callback, once per opening
//   Close(animate)    asks the navigator to pop this modal, when it is active
//
// AwaitableModal adds WaitAsync, which ends when the modal of this opening has been cleaned up; the popup queues
// wait only for such modals.
#include <memory>
#include <string>

#include "engine/async/Reactive.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/navigation/Window.h"
#include "ui/navigation/ModalData.h"

namespace engine {
class Backdrop;
}

namespace ui {

// What the navigator and the popup queues know of any modal, whatever its data type.
class ModalBase : public engine::Window {
 public:
  // Pops this modal through the navigator without waiting, when its object is active and it is enabled.
  virtual void Close(bool playAnimation);
  // Shows text as a toast at once.
  virtual void ShowToast(std::string text);

  // The colour of the dimmed backdrop under this modal (its opacity is the container's).
  engine::Color dimColor = engine::Color::Hex(0x1B1436);
  // Whether a tap on the backdrop closes the modal (after the one-shot backdrop callback). The level's modals
  // keep it off: they close only through their own buttons.
  bool closeOnBackdropTap = false;
  // A callback that a tap on the backdrop runs once, before it closes the modal.
  void SetUpCallbackOnModalClosed(std::function<void()> callback) { _backdropCallback = std::move(callback); }
  // The dimming layer under this modal while it is on a stack, or null.
  engine::Backdrop* ModalBackdrop() const;

  // How many times this modal has been cleaned up (once per opening).
  int CleanupCount() const { return _cleanups; }

 protected:
  engine::Task<> WillPush() override;
  engine::Task<> DidPop() override;
  // The removal hook of this modal; overrides call the base.
  virtual engine::Task<> Cleanup();
  // The close callback of the present opening's data, if any.
  virtual std::function<void()> TakeClosedCallback() = 0;

 private:
  void OnBackdropTapped();
  std::function<void()> _backdropCallback;
  engine::Subscription _backdropTap;
  int _cleanups = 0;
};

template <class T = ModalData>
class Modal : public ModalBase {
 public:
  std::shared_ptr<T> ownerModalData;

 protected:
  engine::Task<> OnLoad(std::shared_ptr<engine::WindowArgument> argument) override {
    return Initialize(std::dynamic_pointer_cast<T>(std::move(argument)));
  }
  // Keeps the data; concrete modals wire their buttons after awaiting this.
  virtual engine::Task<> Initialize(std::shared_ptr<T> data) {
    ownerModalData = std::move(data);
    return engine::CompletedTask();
  }
  std::function<void()> TakeClosedCallback() override {
    if (!ownerModalData) return nullptr;
    return std::exchange(ownerModalData->OnClosedCallbackAction, nullptr);
  }
};

class IAwaitableModal {
 public:
  virtual ~IAwaitableModal() = default;
  // Ends once the present opening of the modal has been cleaned up; at once when it already has.
  virtual engine::Task<> WaitAsync() = 0;
};

namespace detail {
// One opening's wait: 0 while open, 1 once cleaned up. Shared with the waiters, so a wait outlives the modal.
using OpeningState = std::shared_ptr<engine::Reactive<int>>;
engine::Task<> WaitForClose(OpeningState state);
}  // namespace detail

template <class T = ModalData>
class AwaitableModal : public Modal<T>, public IAwaitableModal {
 public:
  engine::Task<> WaitAsync() override { return detail::WaitForClose(_terminateWaitProcessReactiveProperty); }

 protected:
  engine::Task<> Initialize(std::shared_ptr<T> data) override {
    _terminateWaitProcessReactiveProperty = std::make_shared<engine::Reactive<int>>(0);
    return Modal<T>::Initialize(std::move(data));
  }
  engine::Task<> Cleanup() override {
    co_await Modal<T>::Cleanup();
    Finish();
  }
  void OnDestroy() override { Finish(); }

 private:
  void Finish() {
    if (auto state = std::exchange(_terminateWaitProcessReactiveProperty, nullptr)) state->Set(1);
  }
  detail::OpeningState _terminateWaitProcessReactiveProperty;
};

}  // namespace ui
