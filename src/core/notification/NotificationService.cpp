/*
 * Forwards each call of the game's notification interface to the platform service it wraps,
 * translating the channel description and the permission status between the two sides' types. It
 * keeps no state of its own beyond the reference.
 */
#include "core/notification/NotificationService.h"

#include "platform/local/LocalNotifications.h"

namespace core {

void LocalNotificationService::RegisterChannelGroup(std::string_view id, std::string_view name) {
  _service.RegisterChannelGroup(id, name);
}

void LocalNotificationService::RegisterChannel(const NotificationChannelSpec& channel) {
  // The values are passed by position, so their order must follow the fields of the platform's
  // channel type.
  _service.RegisterChannel({channel.id, channel.name, channel.description, channel.group, channel.importance});
}

void LocalNotificationService::Send(std::string_view channel, std::string_view title, std::string_view body,
                                    platform::DateTime fireTime) {
  _service.Send(channel, title, body, fireTime);
}

void LocalNotificationService::CancelAllDisplayed() { _service.CancelAllDisplayed(); }

void LocalNotificationService::CancelAllScheduled() { _service.CancelAllScheduled(); }

int LocalNotificationService::RequestPermission() { return _service.RequestPermission(); }

// Denied is also the result for a status that no case names, so a caller that loops while Pending
// stops on it.
NotificationPermission LocalNotificationService::PollPermission(int request) {
  switch (_service.PollPermission(request)) {
    case platform::local::PermissionStatus::Pending:
      return NotificationPermission::Pending;
    case platform::local::PermissionStatus::Granted:
      return NotificationPermission::Granted;
    case platform::local::PermissionStatus::Denied:
      break;
  }
  return NotificationPermission::Denied;
}

}  // namespace core
