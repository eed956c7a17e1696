#pragma once
// This machine's notification service. A desktop has no notification tray the game may post to, so the service
// keeps what a phone would: the registered channels, the scheduled notifications and those whose time has come,
// and it writes one JSON line per call to its log file ("logs/notifications.jsonl" in the data folder) so that
// tests and the driver can see what the game asked for. The permission question is answered on a later poll,
// never inside the call that asks it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/local/CallLog.h"

namespace platform {}

namespace platform::local {

struct NotificationChannel {
  std::string id, name, description, group;
  int importance = 3;  // 0 none to 4 high; 3 is the default
};

struct ScheduledNotification {
  int id = 0;  // given by the service, from 1
  std::string channel, title, body;
  DateTime fireTime;  // local wall time
};

enum class PermissionStatus { Pending, Granted, Denied };

struct LocalNotificationOptions {
  bool grantPermission = true;
  // The log is renamed to "<name>.1" (replacing an older one) when a line would take it past this size.
  size_t logLimitBytes = size_t{256} * 1024;
};

class LocalNotifications {
 public:
  // `clock` stamps the log lines with its elapsed seconds and tells which notifications have fired; it must
  // outlive the service. `logFile` may be empty: nothing is written then. A log that cannot be opened is
  // dropped without failing the service.
  LocalNotifications(const Clock& clock, std::filesystem::path logFile, LocalNotificationOptions options = {});
  ~LocalNotifications();
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  void RegisterChannelGroup(std::string_view id, std::string_view name);
  void RegisterChannel(const NotificationChannel& channel);
  // Schedules a notification on a registered or unregistered channel (a phone drops the latter; this service
  // keeps it, and logs the channel so that a test sees the mistake). Returns its id.
  int Send(std::string_view channel, std::string_view title, std::string_view body, DateTime fireTime);
  // Withdraws the notifications whose fire time has passed (those a phone shows in its tray).
  void CancelAllDisplayed();
  // Withdraws the notifications still waiting for their fire time.
  void CancelAllScheduled();

  // Starts the permission question; its answer comes on a later poll. Returns the request's id.
  int RequestPermission();
  // Pending on the first poll of a request, the configured answer from the second on; Denied for an unknown id.
  PermissionStatus PollPermission(int request);

  const std::vector<NotificationChannel>& Channels() const { return _channels; }
  // Everything not withdrawn, in the order sent.
  const std::vector<ScheduledNotification>& Notifications() const { return _notifications; }
  size_t PermissionRequests() const { return _requests.size(); }

 private:
  // Appends {"call":call,"t":seconds,...members}; members is a serialised JSON object or empty.
  void Log(std::string_view call, std::string_view members);
  void Withdraw(bool displayed);

  const Clock& _clock;
  std::filesystem::path _logPath;
  std::unique_ptr<CallLog> _log;  // none when no file was given or it cannot be opened
  LocalNotificationOptions _options;
  std::vector<NotificationChannel> _channels;
  std::vector<ScheduledNotification> _notifications;
  std::vector<int> _requests;  // polls so far, by request id - 1
  int _nextId = 1;
};

}  // namespace platform::local
