#pragma once
// The argument objects of modals and screens. The opener makes one and hands it to the navigator; the window keeps
// it while it is open and runs its close callback when it is cleaned up.
#include <functional>

#include "engine/navigation/Window.h"

namespace ui {

struct ModalData : engine::WindowArgument {
  ModalData() = default;
  explicit ModalData(std::function<void()> onClosed) : OnClosedCallbackAction(std::move(onClosed)) {}
  // Runs once when the modal opened with this data is cleaned up; may be empty.
  std::function<void()> OnClosedCallbackAction;
};

struct ScreenData : engine::WindowArgument {
  ScreenData() = default;
  explicit ScreenData(std::function<void()> onClosed) : OnClosedCallbackAction(std::move(onClosed)) {}
  std::function<void()> OnClosedCallbackAction;
};

}  // namespace ui
