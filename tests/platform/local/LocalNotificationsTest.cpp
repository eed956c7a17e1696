/*
 * Checks the log limit, the withdrawal of notifications and the permission answer of
 * LocalNotifications, all on a hand-moved clock. Whether a notification counts as shown or waiting
 * depends on the clock at the moment of the cancel call.
 */
#include "platform/local/LocalNotifications.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace platform::local {
namespace {

class LocalNotificationsTest : public ::testing::Test {
 public:
  ~LocalNotificationsTest() override { std::filesystem::remove_all(folder); }

 protected:
  // Cleared here as well as in the destructor, because a run that was cut short leaves its files
  // behind and they would count towards the log's size.
  LocalNotificationsTest() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "local_notifications";
  ManualClock clock;
};

TEST_F(LocalNotificationsTest, TheLogStaysBoundedAndKeepsOneOlderFile) {
  {
    LocalNotifications service(clock, folder / "n.jsonl", {.logLimitBytes = 2000});
    for (int i = 0; i < 200; ++i) service.Send("channel_id", "Title", "Body", DateTime::Utc(2026, 3, 5, 6, 59));
    // The limit applies to the file only; the list in memory keeps all 200.
    EXPECT_EQ(service.Notifications().size(), 200u);
  }
  EXPECT_LE(std::filesystem::file_size(folder / "n.jsonl"), 2000u);
  EXPECT_LE(std::filesystem::file_size(folder / "n.jsonl.1"), 2000u);
  std::ifstream in(folder / "n.jsonl");
  std::string line;
  // After many rollovers the current file must still begin with a whole line, so this parse would
  // fail if a record had been split between the two files.
  std::getline(in, line);
  EXPECT_EQ(nlohmann::json::parse(line)["call"], "send");
}

TEST_F(LocalNotificationsTest, ShownAndWaitingNotificationsAreWithdrawnApartAndPermissionIsAnsweredLater) {
  LocalNotifications service(clock, {}, {.grantPermission = false});
  DateTime now = Clock::ToLocal(clock.UtcNow());
  service.Send("channel_id", "Soon", "", now + std::chrono::hours(1));
  service.Send("channel_id", "Later", "", now + std::chrono::hours(30));
  // Two hours pass the first notification's time but not the second's at 30 hours, so each cancel
  // call has exactly one to remove.
  clock.Advance(std::chrono::hours(2));
  service.CancelAllDisplayed();
  ASSERT_EQ(service.Notifications().size(), 1u);
  EXPECT_EQ(service.Notifications()[0].title, "Later");
  service.CancelAllScheduled();
  EXPECT_TRUE(service.Notifications().empty());

  int request = service.RequestPermission();
  EXPECT_EQ(service.PollPermission(request), PermissionStatus::Pending);
  // The first poll says Pending and the second gives the result, without the clock moving.
  EXPECT_EQ(service.PollPermission(request), PermissionStatus::Denied);
  // An id that was never handed out gets a final answer, so a caller polling it doesn't wait
  // forever.
  EXPECT_EQ(service.PollPermission(request + 1), PermissionStatus::Denied);
}

}  // namespace
}  // namespace platform::local
