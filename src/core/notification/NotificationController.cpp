/*
 * Builds a list of reminders when the app pauses, sends it to the notification service, and
 * withdraws everything on resume. Planning is separate from sending: the Schedule methods append
 * to a list, and Plan depends on the time, the random source and the texts it is given. The
 * service is looked up at each use, and while there is none the calls do nothing beyond one
 * warning. Start registers the channel under the same id that the sends use.
 */
#include "core/notification/NotificationController.h"

#include <chrono>

#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "core/sdk/ServiceLocator.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"

namespace core {

using platform::DateTime;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

namespace {
// Day offsets 0 to 3, so the daily series ends the day before the first re-engagement reminder on
// day 4.
constexpr int dailyDays = 4;
constexpr hours minimumLead{4};
constexpr int reengagementHour = 20;
constexpr std::array<int, 5> reengagementDays = {4, 7, 14, 21, 30};
}  // namespace

void NotificationController::ScheduleDailyTime(int hoursInDay, DateTime localNow,
                                               std::vector<PlannedNotification>& out) const {
  for (int i = 0; i < dailyDays; ++i) {
    DateTime full = localNow.Date() + hours(hoursInDay) + days(i);
    // The lead is measured to the full hour, not to the fire minute. At 03:00 today's 07:00
    // reminder is kept and fires at 06:59; at 03:01 it is dropped.
    if (full < localNow + minimumLead) continue;
    DateTime fire = full - minutes(1);
    // The weekday is that of the fire time, so an hour of 0 would take the previous day's text.
    out.push_back({contents1[size_t(fire.DayOfWeek()) % contents1.size()], fire});
  }
}

void NotificationController::ScheduleDayNotification(int id, int day, float draw, DateTime localNow,
                                                     std::vector<PlannedNotification>& out) const {
  const auto& texts = draw > 0.5f ? noactive_1 : noactive_2;
  DateTime fire = localNow.Date() + hours(reengagementHour) + days(day) - minutes(1);
  out.push_back({texts[size_t(id) % texts.size()], fire});
}

std::vector<PlannedNotification> NotificationController::Plan(DateTime localNow, engine::Random& random) const {
  std::vector<PlannedNotification> plan;
  ScheduleDailyTime(7, localNow, plan);
  ScheduleDailyTime(20, localNow, plan);
  // Each reminder has its own draw, so one plan can mix both text sets. No lead check is needed:
  // even at 23:59 the day 4 reminder is over three days away.
  for (size_t id = 0; id < reengagementDays.size(); ++id)
    ScheduleDayNotification(int(id), reengagementDays[id], random.Value(), localNow, plan);
  return plan;
}

INotificationService* NotificationController::Service() {
  INotificationService* service = ServiceLocator::Global().TryGet<INotificationService>();
  // The flag keeps the warning to one per component, though Service runs on every pause and
  // resume.
  if (!service && !_reportedMissing) {
    _reportedMissing = true;
    engine::LogWarning("No notification service is registered: reminders are not scheduled");
  }
  return service;
}

void NotificationController::PushNotification(const std::string& title, const std::string& text, DateTime timePush) {
  if (INotificationService* service = Service()) service->Send(NotificationChannelId, title, text, timePush);
}

void NotificationController::Start() {
  INotificationService* service = Service();
  // Leaving before the preference is written keeps the permission question open for a later start
  // that finds a service.
  if (!service) return;
  service->RegisterChannelGroup("Main", "Main notifications");
  service->RegisterChannel({.id = NotificationChannelId,
                            .name = "Default Channel",
                            .description = "Generic notifications",
                            .group = "Main",
                            .importance = 3});
  PreferenceStore& preferences = State().preferences();
  isRequestNotification = true;
  if (preferences.GetInt(RequestNotificationKey, 0) == 1) return;
  preferences.SetInt(RequestNotificationKey, 1);
  Run(RequestNotificationPermission(*service, DestroyToken()));
}

engine::Task<> NotificationController::RequestNotificationPermission(INotificationService& service,
                                                                     engine::CancellationToken token) {
  int request = service.RequestPermission();
  // The answer is not used: the platform drops what it may not show.
  while (service.PollPermission(request) == NotificationPermission::Pending)
    co_await engine::NextFrame(engine::FramePhase::Update, token);
}

// Pausing only adds notifications; clearing the previous plan is left to the resume, which removes
// both shown and waiting ones.
void NotificationController::OnApplicationPause(bool paused) {
  INotificationService* service = Service();
  if (!service) return;
  if (!paused) {
    service->CancelAllDisplayed();
    service->CancelAllScheduled();
    return;
  }
  DateTime localNow = State().clock().LocalNow();
  for (const PlannedNotification& planned : Plan(localNow, engine::Runtime::Current().random()))
    service->Send(NotificationChannelId, planned.content.title, planned.content.body, planned.fireTime);
}

}  // namespace core
