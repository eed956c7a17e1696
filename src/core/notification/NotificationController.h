#pragma once
// Brings lapsed players back with local notifications. At its first frame it registers the channel and asks for
// the permission once per install (remembered under "isRequestNotification", written before the answer comes, so
// the question is never asked twice). Each time the app goes to the background it schedules the reminder plan
// counted from the local clock; each time it comes back it withdraws every notification. It reads no player data.
#include <array>
#include <string>
#include <vector>

#include "core/notification/NotificationService.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "platform/Clock.h"

namespace core {

struct NotificationContent {
  std::string title, body;
};

struct PlannedNotification {
  NotificationContent content;
  platform::DateTime fireTime;  // local wall time
};

// The preference that remembers that the permission question was asked.
inline constexpr const char* RequestNotificationKey = "isRequestNotification";
inline constexpr const char* NotificationChannelId = "channel_id";

class NotificationController final : public engine::Component {
 public:
  // Daily texts by the fire date's day of the week (Sunday first), and two sets of re-engagement texts, by the
  // reminder's number. Content fills them; an empty text is sent empty.
  std::array<NotificationContent, 7> contents1;
  std::array<NotificationContent, 5> noactive_1, noactive_2;
  bool isRequestNotification = false;

  // Reminders at hoursInDay:00 less a minute, today and the next three days, each only when its full hour is at
  // least four hours after localNow. Appends to out.
  void ScheduleDailyTime(int hoursInDay, platform::DateTime localNow, std::vector<PlannedNotification>& out) const;
  // The re-engagement reminder `id` (0 to 4) at 19:59 `day` days after localNow's date; `draw` in [0, 1) picks
  // the text set (above 0.5: the first).
  void ScheduleDayNotification(int id, int day, float draw, platform::DateTime localNow,
                               std::vector<PlannedNotification>& out) const;
  // The whole plan of one pause: 06:59 and 19:59 reminders, then days 4, 7, 14, 21 and 30.
  std::vector<PlannedNotification> Plan(platform::DateTime localNow, engine::Random& random) const;

  // Sends one notification on the channel.
  void PushNotification(const std::string& title, const std::string& text, platform::DateTime timePush);

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  static engine::Task<> RequestNotificationPermission(INotificationService& service, engine::CancellationToken token);
  INotificationService* Service();
  bool _reportedMissing = false;
};

}  // namespace core
