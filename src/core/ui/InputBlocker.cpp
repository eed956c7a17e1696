/*
 * Counts blocks and shows the panel while the count is above zero; BlockScope pairs one Block with
 * one Unblock through a weak handle.
 */
#include "core/ui/InputBlocker.h"

namespace core {

void ScreenInteractionBlocker::OnCreate() {
  SceneSingleton::OnCreate();
  _count = 0;
  ShowPanel(false);
}

void ScreenInteractionBlocker::Block() {
  ++_count;
  ShowPanel(true);
}

void ScreenInteractionBlocker::Unblock() {
  if (--_count > 0) return;
  // Clamps a surplus unblock, which would otherwise leave -1 and swallow the next Block.
  _count = 0;
  ShowPanel(false);
}

void ScreenInteractionBlocker::SetPanel(engine::GameObject* newPanel) {
  panel = newPanel;
  ShowPanel(IsBlocking());
}

void ScreenInteractionBlocker::ShowPanel(bool visible) {
  if (auto* object = panel.Get()) object->SetActive(visible);
}

BlockScope::BlockScope() {
  ScreenInteractionBlocker& blocker = ScreenInteractionBlocker::Instance();
  blocker.Block();
  _blocker = blocker;
}

BlockScope& BlockScope::operator=(BlockScope&& other) noexcept {
  if (this != &other) {
    Release();
    _blocker = std::exchange(other._blocker, {});
  }
  return *this;
}

void BlockScope::Release() {
  if (auto* blocker = _blocker.Get()) blocker->Unblock();
  // Emptying the handle makes a second Release, or the destructor after it, do nothing.
  _blocker.Reset();
}

}  // namespace core
