// What the real game does around the background: the reminders it plans when the app goes there and withdraws
// when it comes back, the engagement time it reports, and the play days and sessions it counts at each start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/DrivenGame.h"
#include "support/ScopedTimeZone.h"

namespace app {
namespace {

using nlohmann::json;

std::vector<json> Lines(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

std::vector<json> CallsNamed(const std::vector<json>& lines, std::string_view call) {
  std::vector<json> out;
  for (const json& line : lines)
    if (line["call"] == call) out.push_back(line);
  return out;
}

TEST(NotificationsDrive, PauseSchedulesThePlanInLocalTimeAndResumeWithdrawsIt) {
  struct Case {
    const char* zone;
    size_t reminders;  // daily ones at 06:59 and 19:59 four hours ahead at least, and five for days away
    bool thisEvening;  // whether today's 19:59 reminder is among them
  };
  // The driver's clock stands at 12:00 UTC on a Wednesday.
  const Case cases[] = {
      {"UTC0", 7 + 5, true},     // 20:00 today is eight hours away
      {"ZZZ-10", 6 + 5, false},  // 22:00 here: nothing is left today
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    testing_support::ScopedTimeZone zone(c.zone);
    auto folder = testing_support::FreshDataFolder(std::string("vantorel-notifications-") + c.zone);
    testing_support::DrivenGame game({.dataFolder = folder, .headless = true});
    if (game.NoGl()) GTEST_SKIP() << "no headless OpenGL ES here";
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(game.Run("until ready")["ok"].get<bool>());
    auto log = folder / "logs" / "notifications.jsonl";
    std::vector<json> started = Lines(log);
    ASSERT_EQ(CallsNamed(started, "register_channel").size(), 1u);
    EXPECT_EQ(CallsNamed(started, "register_channel")[0]["id"], "channel_id");
    EXPECT_EQ(CallsNamed(started, "request_permission").size(), 1u);
    EXPECT_TRUE(CallsNamed(started, "send").empty());

    ASSERT_TRUE(game.Run("pause")["ok"].get<bool>());
    std::vector<json> sends = CallsNamed(Lines(log), "send");
    ASSERT_EQ(sends.size(), c.reminders);
    EXPECT_EQ(
        std::any_of(sends.begin(), sends.end(),
                    [](const json& send) { return send["fire"].get<std::string>().starts_with("2026-03-04T19:59"); }),
        c.thisEvening);
    for (const json& send : sends) {
      EXPECT_EQ(send["channel"], "channel_id");
      EXPECT_FALSE(send["title"].get<std::string>().empty()) << send.dump();
      EXPECT_FALSE(send["body"].get<std::string>().empty()) << send.dump();
      EXPECT_EQ(send["fire"].get<std::string>().substr(13, 3), ":59") << send.dump();
    }
    EXPECT_EQ(sends.back()["fire"].get<std::string>().substr(0, 16), "2026-04-03T19:59");  // 30 days away

    ASSERT_TRUE(game.Run("resume")["ok"].get<bool>());
    std::vector<json> lines = Lines(log);
    std::vector<json> displayed = CallsNamed(lines, "cancel_all_displayed");
    std::vector<json> scheduled = CallsNamed(lines, "cancel_all_scheduled");
    ASSERT_EQ(displayed.size(), 1u);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(displayed[0]["removed"].get<size_t>() + scheduled[0]["removed"].get<size_t>(), c.reminders);
  }
}

TEST(SessionsDrive, PauseReportsThePlayedSecondsAndEachStartCountsASession) {
  auto folder = testing_support::FreshDataFolder("vantorel-sessions");
  auto engagements = [&] {
    std::vector<json> found;
    for (const json& line : CallsNamed(Lines(folder / "logs" / "attribution.jsonl"), "track_event"))
      if (line["event"] == "engagement_time") found.push_back(line);
    return found;
  };
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    testing_support::DrivenGame game({.dataFolder = folder, .headless = true});
    if (game.NoGl()) GTEST_SKIP() << "no headless OpenGL ES here";
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(game.Run("until ready")["ok"].get<bool>());
    ASSERT_TRUE(game.Run("wait 5")["ok"].get<bool>());
    size_t before = engagements().size();
    ASSERT_TRUE(game.Run("pause")["ok"].get<bool>());
    std::vector<json> after = engagements();
    ASSERT_EQ(after.size(), before + 1);
    // Every whole second of play since the start, the start-up included.
    std::string reported = after.back()["partner"].value("engagement_time", "");
    ASSERT_FALSE(reported.empty()) << after.back().dump();
    EXPECT_GE(std::stoi(reported), 5) << reported;
    // Back and straight away again: no second has been played, so nothing is reported.
    ASSERT_TRUE(game.Run("resume")["ok"].get<bool>());
    ASSERT_TRUE(game.Run("pause")["ok"].get<bool>());
    EXPECT_EQ(engagements().size(), after.size());
    ASSERT_TRUE(game.Run("resume")["ok"].get<bool>());
    game.End();

    std::ifstream in(folder / "prefs.json");
    json preferences = json::parse(in);
    EXPECT_EQ(preferences["days"], 1) << preferences.dump();
    EXPECT_EQ(preferences["sessions"], start) << preferences.dump();
    EXPECT_EQ(preferences["todaySession"], start) << preferences.dump();
  }
}

}  // namespace
}  // namespace app
