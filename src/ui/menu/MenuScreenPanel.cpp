/*
 * Plays the click sound and stamps the selection time for derived pages.
 */
#include "ui/menu/MenuScreenPanel.h"

#include "engine/core/Time.h"
#include "ui/UiServices.h"

namespace ui {

void MenuScreenPanel::OnPanelSelected() {
  UiServices::Current().PlaySound("sfx_click_button");
  startActiveTime = engine::Time().time;
}

}  // namespace ui
