#pragma once
// The one gateway through which every screen and modal opens. Pushes and pops never overlap.
#include "core/Singleton.h"
#include "engine/async/Task.h"

namespace ui {

class ScreenNavigator final : public core::SceneSingleton<ScreenNavigator> {
 public:
  // Clears the loading flags, finds the container layers, preloads the root screen and subscribes to the hub's
  // level-started and level-result events. Once, at start-up.
  void Initialize();
  // Loads the balloon-streak modal ahead of its first use.
  engine::Task<> PreloadWinStreakModal();
  // Closes every open modal; returns at once.
  void PopAllModals();
};

}  // namespace ui
