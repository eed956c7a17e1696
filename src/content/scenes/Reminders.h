#pragma once
// The reminders the game posts while the player is away: the notification controller of the game scene and the
// texts it sends.
#include "engine/scene/GameObject.h"

namespace core {
class NotificationController;
}

namespace content {

// Adds the notification controller to `root` with every reminder text filled in.
core::NotificationController& BuildNotificationController(engine::GameObject& root);

}  // namespace content
