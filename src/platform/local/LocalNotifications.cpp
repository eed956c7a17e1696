/*
 * Keeps channels, notifications and permission requests in memory and logs the calls that change
 * or answer them as JSON lines. Nothing fires by itself: a notification counts as displayed once
 * the clock, turned into local time, reaches its fire time, and that is worked out only when
 * notifications are withdrawn. A permission answer depends on how often the request was polled,
 * not on time.
 */
#include "platform/local/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

#include "platform/FileLog.h"

namespace platform::local {

using nlohmann::json;

LocalNotifications::LocalNotifications(const Clock& clock, std::filesystem::path logFile,
                                       LocalNotificationOptions options)
    : _clock(clock), _logPath(std::move(logFile)), _options(options) {
  if (_logPath.empty()) return;
  if (auto opened = CallLog::Open(_logPath, _options.logLimitBytes)) _log = std::move(opened).Value();
}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::Log(std::string_view call, std::string_view members) {
  if (!_log) return;
  json line = {{"call", call}, {"t", TotalSeconds(_clock.Elapsed())}};
  if (!members.empty()) {
    // The text must be valid JSON, since this parse throws otherwise; a member named "call" or "t"
    // would replace the stamped one.
    json extra = json::parse(members);
    for (auto& [key, value] : extra.items()) line[key] = value;
  }
  _log->Append(line.dump(-1, ' ', false, json::error_handler_t::replace));
}

void LocalNotifications::RegisterChannelGroup(std::string_view id, std::string_view name) {
  Log("register_channel_group", json{{"id", id}, {"name", name}}.dump());
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  // A channel registered again under the same id is replaced in place, so ids stay unique and the
  // order is kept.
  auto same = std::find_if(_channels.begin(), _channels.end(), [&](auto& c) { return c.id == channel.id; });
  if (same != _channels.end()) {
    *same = channel;
  } else {
    _channels.push_back(channel);
  }
  Log("register_channel", json{{"id", channel.id},
                               {"name", channel.name},
                               {"description", channel.description},
                               {"group", channel.group},
                               {"importance", channel.importance}}
                              .dump());
}

int LocalNotifications::Send(std::string_view channel, std::string_view title, std::string_view body,
                             DateTime fireTime) {
  int id = _nextId++;
  _notifications.push_back({id, std::string(channel), std::string(title), std::string(body), fireTime});
  Log("send",
      json{{"id", id}, {"channel", channel}, {"title", title}, {"body", body}, {"fire", fireTime.ToIso8601()}}.dump(
          -1, ' ', false, json::error_handler_t::replace));
  return id;
}

void LocalNotifications::Withdraw(bool displayed) {
  DateTime now = Clock::ToLocal(_clock.UtcNow());
  size_t before = _notifications.size();
  // One comparison serves both withdrawals: at 12:00 a notification due at 12:00 counts as
  // displayed, one due at 12:01 as scheduled.
  std::erase_if(_notifications, [&](const ScheduledNotification& n) { return (n.fireTime <= now) == displayed; });
  Log(displayed ? "cancel_all_displayed" : "cancel_all_scheduled",
      json{{"removed", before - _notifications.size()}}.dump());
}

void LocalNotifications::CancelAllDisplayed() { Withdraw(true); }

void LocalNotifications::CancelAllScheduled() { Withdraw(false); }

int LocalNotifications::RequestPermission() {
  _requests.push_back(0);
  // The id is the entry's position plus one; entries are never removed, so an id stays valid.
  int id = int(_requests.size());
  Log("request_permission", json{{"request", id}}.dump());
  return id;
}

PermissionStatus LocalNotifications::PollPermission(int request) {
  if (request < 1 || size_t(request) > _requests.size()) return PermissionStatus::Denied;
  int& polls = _requests[size_t(request) - 1];
  // The first poll finds 0 and leaves 1, which is Pending. The second leaves 2 and logs the
  // answer; later polls return the same answer without logging it again.
  if (polls++ == 0) return PermissionStatus::Pending;
  if (polls == 2) Log("permission_answered", json{{"request", request}, {"granted", _options.grantPermission}}.dump());
  return _options.grantPermission ? PermissionStatus::Granted : PermissionStatus::Denied;
}

}  // namespace platform::local
