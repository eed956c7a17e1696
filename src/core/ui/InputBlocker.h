#pragma once
// The counted full-screen input blocker: while at least one caller has blocked and not yet unblocked, a panel
// that swallows every touch covers the screen. Surplus unblocks do no harm. Prefer BlockScope, which unblocks
// when it ends, so a cancelled flow never leaves input blocked.
#include "core/Singleton.h"

namespace core {

class ScreenInteractionBlocker final : public SceneSingleton<ScreenInteractionBlocker> {
 public:
  engine::Weak<engine::GameObject> panel;  // the full-screen panel; set by the scene

  void Block();
  void Unblock();
  bool IsBlocking() const { return _count > 0; }
  int Count() const { return _count; }
  // Sets the panel and shows or hides it to match the count.
  void SetPanel(engine::GameObject* newPanel);

 protected:
  void OnCreate() override;

 private:
  void ShowPanel(bool visible);
  int _count = 0;
};

// Blocks input for its lifetime (a local of a task, a member of a flow). Move-only.
class BlockScope {
 public:
  BlockScope();
  BlockScope(BlockScope&& other) noexcept : _blocker(std::exchange(other._blocker, {})) {}
  BlockScope& operator=(BlockScope&& other) noexcept;
  BlockScope(const BlockScope&) = delete;
  BlockScope& operator=(const BlockScope&) = delete;
  ~BlockScope() { Release(); }
  void Release();

 private:
  engine::Weak<ScreenInteractionBlocker> _blocker;
};

}  // namespace core
