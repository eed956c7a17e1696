#pragma once
// A panel that can hold the game until the device is online. The game starts and plays offline, so nothing runs
// the check at start-up; it is here for a build that needs the network.
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace core {

class SceneInternetRequireScreen final : public engine::Component {
 public:
  engine::Weak<engine::GameObject> panel;  // set by the scene

  // Ends at once when online. Otherwise shows the panel until the device reports a route, hides it 0.5 s (scaled)
  // after that and ends 0.5 s later. Ends with the component.
  engine::Task<> CheckInternetAtGameLoadingPhase();
};

}  // namespace core
