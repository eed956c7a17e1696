/*
 * Passes the root screen's set-up and clean-up on to its panels, skipping empty weak handles; the
 * base step runs first in set-up and last in clean-up.
 */
#include "ui/screens/MainScreen.h"

namespace ui {

engine::Task<> MainScreen::Initialize(std::shared_ptr<ScreenData> data) {
  co_await Screen<ScreenData>::Initialize(std::move(data));
  // Copied: a panel's initialisation may change the list.
  auto panels = _preloadedMainScreenPanels;
  for (auto& panel : panels)
    if (PreloadedScreen* p = panel.Get()) p->Initialize();
}

engine::Task<> MainScreen::CleanUp() {
  // Copied here too, so a panel that edits the list while deinitialising cannot upset this loop.
  auto panels = _preloadedMainScreenPanels;
  for (auto& panel : panels)
    if (PreloadedScreen* p = panel.Get()) p->Deinitialize();
  co_await Screen<ScreenData>::CleanUp();
}

void MainScreen::SwitchContext(PreloadedScreen* show, PreloadedScreen* hide, bool isWin) {
  if (show) show->SetContextVisibility(true, isWin);
  if (hide) hide->SetContextVisibility(false, isWin);
}

}  // namespace ui
