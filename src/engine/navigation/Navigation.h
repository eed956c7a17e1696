#pragma once
// The navigation service: finds window containers by name and owns the input blocker that their transitions
// hold. Add it to the runtime before the containers are created; each container registers itself when it is
// created and leaves when it is destroyed.
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/navigation/InputBlocker.h"
#include "engine/navigation/WindowContainer.h"

namespace engine {

class Navigation final : public System {
 public:
  Navigation();

  // The container of that name, or null. The first one registered wins when names repeat.
  WindowContainer* Find(std::string_view name) const;
  // Every live container, in the order they were registered.
  std::vector<WindowContainer*> Containers() const;

  // Blocked while any container runs an operation, or while anyone else holds a block.
  InputBlocker& Blocker() { return _blocker; }
  bool IsInputBlocked() const { return _blocker.IsBlocked(); }
  // Makes the UI honour the blocker: a persistent canvas above all others (at sortOrder) holding an invisible
  // full-screen image, active exactly while input is blocked, so that presses hit nothing below it. Call once the
  // UI system exists.
  void CreateInputShield(int sortOrder = 30000);

  void Register(WindowContainer& container);
  void Unregister(WindowContainer& container);

 private:
  std::vector<Weak<WindowContainer>> _containers;
  InputBlocker _blocker;
  Weak<GameObject> _shield;
};

}  // namespace engine
