#pragma once
// What the game asks of the phone's local notifications: a channel to post on, notifications with a title, a body
// and a fire time, withdrawing them, and the permission question. The notification controller reaches the service
// through the global service locator as `INotificationService`; LocalNotificationService is this machine's.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace platform::local {
class LocalNotifications;
}

namespace core {

struct NotificationChannelSpec {
  std::string id, name, description, group;
  int importance = 3;  // the platform's default importance
};

enum class NotificationPermission { Pending, Granted, Denied };

class INotificationService {
 public:
  virtual ~INotificationService() = default;
  virtual void RegisterChannelGroup(std::string_view id, std::string_view name) = 0;
  virtual void RegisterChannel(const NotificationChannelSpec& channel) = 0;
  // Posts a notification at fireTime (local wall time) on the channel.
  virtual void Send(std::string_view channel, std::string_view title, std::string_view body,
                    platform::DateTime fireTime) = 0;
  // Withdraws the notifications already shown and those still waiting.
  virtual void CancelAllDisplayed() = 0;
  virtual void CancelAllScheduled() = 0;
  // Starts the permission question and returns a request to poll once a frame; the answer never comes inside
  // the call that asks.
  virtual int RequestPermission() = 0;
  virtual NotificationPermission PollPermission(int request) = 0;
};

// The contract over this machine's service, which must outlive it.
class LocalNotificationService final : public INotificationService {
 public:
  explicit LocalNotificationService(platform::local::LocalNotifications& service) : _service(service) {}
  void RegisterChannelGroup(std::string_view id, std::string_view name) override;
  void RegisterChannel(const NotificationChannelSpec& channel) override;
  void Send(std::string_view channel, std::string_view title, std::string_view body,
            platform::DateTime fireTime) override;
  void CancelAllDisplayed() override;
  void CancelAllScheduled() override;
  int RequestPermission() override;
  NotificationPermission PollPermission(int request) override;

 private:
  platform::local::LocalNotifications& _service;
};

}  // namespace core
