/*
 * Tests the reminder plan as pure date arithmetic, then the controller against a local
 * notification service that logs its calls as JSON lines. The plan tests pass in the current time
 * and collect PlannedNotification entries in a vector, so no service is involved. The controller
 * tests register a service, start a controller and drive pause and resume, then read results back
 * from the service and its log file. That log lives in a temporary folder shared by the tests of
 * the second fixture, so it is cleared around each one.
 */
#include "core/notification/NotificationController.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "CoreFixture.h"
#include "core/sdk/ServiceLocator.h"
#include "platform/local/LocalNotifications.h"

namespace core {
namespace {

using platform::DateTime;
using platform::DateTimeKind;

// A local wall time (the plan counts in local time whatever the zone).
DateTime Local(int year, int month, int day, int hour, int minute = 0) {
  return DateTime(year, month, day, hour, minute, 0, DateTimeKind::Local);
}

// Cuts the year and the seconds off each fire time. The fields left have a fixed width, so within
// one year sorting the strings as text also sorts them by time.
std::vector<std::string> Stamps(const std::vector<PlannedNotification>& plan) {
  std::vector<std::string> out;
  out.reserve(plan.size());
  for (const auto& p : plan) out.push_back(p.fireTime.ToIso8601().substr(5, 11));  // "MM-DDThh:mm"
  return out;
}

class NotificationPlan : public testing::CoreTest {
 protected:
  // Texts that name their own slot, so a wrong pick shows.
  NotificationPlan() {
    for (size_t i = 0; i < controller.contents1.size(); ++i) controller.contents1[i].title = "day " + std::to_string(i);
    for (size_t i = 0; i < controller.noactive_1.size(); ++i) {
      controller.noactive_1[i].title = "first " + std::to_string(i);
      controller.noactive_2[i].title = "second " + std::to_string(i);
    }
  }
  NotificationController& controller = engine::GameObject::Create("Plan").Add<NotificationController>();
};

// The lead is counted to the full hour, not to the fire time one minute before it. At 16:00 the
// 20:00 slot is exactly four hours away and 19:59 today is kept; at 16:01 it is dropped. At 03:30
// the 07:00 slot is only three and a half hours away, so that day's 06:59 is missing.
TEST_F(NotificationPlan, DailyRemindersNeedFourHoursOfLead) {
  struct Case {
    DateTime now;
    std::vector<std::string> daily;
  };
  // 2026-03-04 is a Wednesday.
  const Case cases[] = {
      {Local(2026, 3, 4, 3, 30),
       {"03-04T19:59", "03-05T06:59", "03-05T19:59", "03-06T06:59", "03-06T19:59", "03-07T06:59", "03-07T19:59"}},
      {Local(2026, 3, 4, 16, 0),
       {"03-04T19:59", "03-05T06:59", "03-05T19:59", "03-06T06:59", "03-06T19:59", "03-07T06:59", "03-07T19:59"}},
      {Local(2026, 3, 4, 16, 1),
       {"03-05T06:59", "03-05T19:59", "03-06T06:59", "03-06T19:59", "03-07T06:59", "03-07T19:59"}},
      {Local(2026, 3, 4, 21, 0),
       {"03-05T06:59", "03-05T19:59", "03-06T06:59", "03-06T19:59", "03-07T06:59", "03-07T19:59"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.ToIso8601());
    // Both calls append to this one plan, the mornings first and then the evenings, so the stamps
    // are sorted before they are compared with the interleaved list.
    std::vector<PlannedNotification> plan;
    controller.ScheduleDailyTime(7, c.now, plan);
    controller.ScheduleDailyTime(20, c.now, plan);
    std::vector<std::string> stamps = Stamps(plan);
    std::sort(stamps.begin(), stamps.end());
    EXPECT_EQ(stamps, c.daily);
  }
}

TEST_F(NotificationPlan, TextsFollowTheWeekdayAndTheDraw) {
  std::vector<PlannedNotification> plan;
  // The index is the weekday of the fire time, not of the planning time, with Sunday as 0:
  // Wednesday gives slot 3.
  controller.ScheduleDailyTime(7, Local(2026, 3, 3, 21), plan);  // Tuesday evening: first is Wednesday 06:59
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan.front().content.title, "day 3");
  plan.clear();
  // Slot 2 with 14 days of absence, counted from March 4, fires on March 18. The draw picks the
  // set: 0.7 takes noactive_1 and 0.5 takes noactive_2, both at index 2.
  controller.ScheduleDayNotification(2, 14, 0.7f, Local(2026, 3, 4, 10), plan);
  controller.ScheduleDayNotification(2, 14, 0.5f, Local(2026, 3, 4, 10), plan);
  EXPECT_EQ(plan[0].content.title, "first 2");
  EXPECT_EQ(plan[1].content.title, "second 2");  // 0.5 itself takes the second set
  EXPECT_EQ(plan[0].fireTime.ToIso8601().substr(0, 16), "2026-03-18T19:59");

  engine::Random random(3);
  auto whole = controller.Plan(Local(2026, 3, 4, 3, 30), random);
  EXPECT_EQ(whole.size(), 12u);  // seven daily and five re-engagement reminders
  // The last reminder comes 30 days after March 4, which is April 3.
  EXPECT_EQ(Stamps(whole).back(), "04-03T19:59");
}

class NotificationControllerTest : public testing::CoreTest {
 public:
  ~NotificationControllerTest() override { std::filesystem::remove_all(folder); }

 protected:
  NotificationControllerTest() {
    // A run that was cut short may have left its log behind, and old lines would spoil the call
    // counts, so the folder goes before the first Open as well as after the test.
    std::filesystem::remove_all(folder);
    Open();
  }
  void Open(platform::local::LocalNotificationOptions options = {}) {
    local =
        std::make_unique<platform::local::LocalNotifications>(clock, folder / "logs" / "notifications.jsonl", options);
    // The service is built on *local. Its member is declared after local, so it is destroyed
    // first.
    service = std::make_unique<LocalNotificationService>(*local);
  }
  // The registered service of a run, and its controller in a fresh game scene.
  NotificationController& StartController() {
    ServiceLocator::Global().Register<INotificationService>(*service);
    auto& controller = engine::GameObject::Create("Notifications").Add<NotificationController>();
    Frames(3);
    return controller;
  }
  // The suffix is added to the log's file name to read a file beside it. A missing file gives an
  // empty list, while a line that is not valid JSON throws and fails the test.
  std::vector<nlohmann::json> LogLines(std::string_view suffix = "") {
    std::vector<nlohmann::json> lines;
    std::ifstream in((folder / "logs" / "notifications.jsonl").string() + std::string(suffix));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  size_t Calls(std::string_view name) {
    size_t n = 0;
    for (auto& line : LogLines()) n += line["call"] == name;
    return n;
  }

  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "notifications_test";
  std::unique_ptr<platform::local::LocalNotifications> local;
  std::unique_ptr<LocalNotificationService> service;
};

TEST_F(NotificationControllerTest, AsksOnceRegistersTheChannelAndLogsEachCall) {
  StartController();
  EXPECT_EQ(preferences.GetInt(RequestNotificationKey, 0), 1);
  ASSERT_EQ(local->Channels().size(), 1u);
  EXPECT_EQ(local->Channels()[0].id, "channel_id");
  EXPECT_EQ(local->Channels()[0].group, "Main");
  EXPECT_EQ(local->PermissionRequests(), 1u);
  EXPECT_EQ(Calls("permission_answered"), 1u);  // polled until the answer came, on a later frame
  auto lines = LogLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["call"], "register_channel_group");
  EXPECT_TRUE(lines[0]["t"].is_number());

  // The next run finds the flag, even though nothing recorded the player's answer.
  StartController();
  EXPECT_EQ(local->PermissionRequests(), 1u);
  EXPECT_EQ(Calls("request_permission"), 1u);
}

TEST_F(NotificationControllerTest, PausingSchedulesThePlanAndResumingWithdrawsEverything) {
  StartController();
  runtime.SetPaused(true);
  Frames(1);
  size_t planned = local->Notifications().size();
  // The count depends on the time of day. Five re-engagement reminders join the daily ones: six
  // after 16:00 make 11, seven make 12, and a start early enough to keep the first morning too
  // makes 13.
  EXPECT_GE(planned, 11u);
  EXPECT_LE(planned, 13u);
  for (const auto& n : local->Notifications()) {
    EXPECT_EQ(n.channel, "channel_id");
    EXPECT_EQ(n.fireTime.Minute(), 59);
  }
  EXPECT_EQ(Calls("send"), planned);
  // A pause after a pause adds a second plan; one is shown by the time the player comes back.
  runtime.SetPaused(false);
  runtime.SetPaused(true);
  // Thirty hours is more than a full day, so at least one daily fire time passes whatever the
  // starting hour.
  clock.Advance(std::chrono::hours(30));
  runtime.SetPaused(false);
  Frames(1);
  EXPECT_TRUE(local->Notifications().empty());
  auto lines = LogLines();
  // The last two log lines each carry a "removed" count. Adding them lets the shown reminder be
  // counted in either line.
  EXPECT_GE(lines.back()["removed"].get<int>() + lines[lines.size() - 2]["removed"].get<int>(), 1);
}

}  // namespace
}  // namespace core
