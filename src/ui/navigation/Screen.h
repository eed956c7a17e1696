#pragma once
// The base of screens, with the same contract as the modals: the load hook hands the push's argument to a typed
// Initialize, the removal hook (CleanUp) runs the argument's close callback once, and a screen can close itself.
// The root screen is never popped; its CleanUp runs when it is destroyed with the game scene.
#include <memory>
#include <string>

#include "engine/navigation/Window.h"
#include "ui/navigation/ModalData.h"

namespace ui {

class ScreenBase : public engine::Window {
 public:
  // Pops the current screen through the navigator without waiting, when this screen is active.
  virtual void Close(bool playAnimation);
  virtual void ShowToast(std::string text);
  bool isPreloaded = false;

 protected:
  engine::Task<> DidPop() override { return RunCleanUp(); }
  void OnDestroy() override;
  // The removal hook; overrides call the base.
  virtual engine::Task<> CleanUp();
  virtual std::function<void()> TakeClosedCallback() = 0;
  // Marks the screen as loaded, so that its clean-up runs once.
  void MarkLoaded() { _loaded = true; }

 private:
  engine::Task<> RunCleanUp();
  bool _loaded = false;
};

template <class T = ScreenData>
class Screen : public ScreenBase {
 public:
  std::shared_ptr<T> ownerScreenData;

 protected:
  engine::Task<> OnLoad(std::shared_ptr<engine::WindowArgument> argument) override {
    MarkLoaded();
    return Initialize(std::dynamic_pointer_cast<T>(std::move(argument)));
  }
  virtual engine::Task<> Initialize(std::shared_ptr<T> data) {
    ownerScreenData = std::move(data);
    return engine::CompletedTask();
  }
  std::function<void()> TakeClosedCallback() override {
    if (!ownerScreenData) return nullptr;
    return std::exchange(ownerScreenData->OnClosedCallbackAction, nullptr);
  }
};

}  // namespace ui
