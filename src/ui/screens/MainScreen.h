#pragma once
// The root screen: it sits in the screens layer for the whole game scene and holds the two context panels, the
// menu and the in-level HUD, which it initialises in array order when the navigator sets it up and deinitialises
// when it is cleaned up.
#include <vector>

#include "ui/navigation/Screen.h"
#include "ui/screens/PreloadedScreen.h"

namespace ui {

class MainScreen final : public Screen<ScreenData> {
 public:
  // Set by the scene: the menu panel, then the in-level panel.
  std::vector<engine::Weak<PreloadedScreen>> _preloadedMainScreenPanels;

  // Shows show and hides hide (the director's context switch); either may be null.
  static void SwitchContext(PreloadedScreen* show, PreloadedScreen* hide, bool isWin);

 protected:
  engine::Task<> Initialize(std::shared_ptr<ScreenData> data) override;
  engine::Task<> CleanUp() override;
};

}  // namespace ui
