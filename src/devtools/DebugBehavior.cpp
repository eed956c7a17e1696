/*
 * Adds the behaviour's page to the developer panel on enable and removes it on disable; _page 0
 * means no page is listed.
 */
#include "devtools/DebugBehavior.h"

#include "engine/Runtime.h"

namespace devtools {

void DebugBehavior::OnEnable() {
  if (auto* panel = engine::Runtime::Current().FindSystem<engine::DebugPanel>()) _page = panel->AddPage(DescribePage());
}

void DebugBehavior::OnDisable() {
  if (_page == 0) return;
  if (auto* panel = engine::Runtime::Current().FindSystem<engine::DebugPanel>()) panel->RemovePage(_page);
  _page = 0;
}

}  // namespace devtools
