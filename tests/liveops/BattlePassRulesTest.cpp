// The pass's calendar and its end-of-month collection, as pure rules, and the saved record's owed rewards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/records/JsonService.h"
#include "liveops/BattlePassManager.h"

namespace liveops {
namespace {

using data::ResourceData;
using data::ResourceType;
using platform::DateTime;

// A local wall time at that offset from UTC.
DateTime Local(int y, int mo, int d, int h, int mi, int offsetHours) {
  return DateTime::FromTicks(DateTime(y, mo, d, h, mi).Ticks(), platform::DateTimeKind::Local,
                             std::chrono::hours(offsetHours));
}

TEST(BattlePassRulesTest, AnEventEndsOnTheLastDayOfTheLocalMonthReadAsUtc) {
  struct Case {
    const char* what;
    DateTime local;
    DateTime end;
  };
  const Case cases[] = {
      {"mid-month in UTC", Local(2026, 12, 3, 12, 0, 0), DateTime::Utc(2026, 12, 31, 23, 59, 59)},
      {"February of a common year", Local(2027, 2, 10, 8, 0, 0), DateTime::Utc(2027, 2, 28, 23, 59, 59)},
      {"February of a leap year", Local(2028, 2, 10, 8, 0, 0), DateTime::Utc(2028, 2, 29, 23, 59, 59)},
      // Tokyo on the 1st at 05:00 is still the month before in UTC: the event belongs to the new local month.
      {"UTC+9 on New Year's morning", Local(2027, 1, 1, 5, 0, 9), DateTime::Utc(2027, 1, 31, 23, 59, 59)},
      // New York on the 31st at 22:00 is already the next day in UTC: the local month's end has passed there, so
      // the event runs to the end of the following month.
      {"UTC-5 on New Year's Eve", Local(2026, 12, 31, 22, 0, -5), DateTime::Utc(2027, 1, 31, 23, 59, 59)},
      {"UTC-5 on a 30-day month's last evening", Local(2027, 4, 30, 21, 0, -5), DateTime::Utc(2027, 5, 31, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    DateTime utcNow = c.local.ToUtc();
    DateTime end = BattlePassManager::EventEndFor(c.local, utcNow);
    EXPECT_EQ(end.ToIso8601(), c.end.ToIso8601()) << c.what;
    EXPECT_GT(end, utcNow) << c.what << ": an event never starts already over";
  }
}

data::BattlePassData Table() {
  data::BattlePassData table;
  table.eventID = 7;
  int total = 0;
  for (int i = 0; i < 4; ++i) {
    data::BattlePassStage stage;
    stage.point = i == 0 ? 0 : 100;
    total += stage.point;
    stage.totalPoint = total;
    stage.rewards = {{ResourceType::Coin, 10 * (i + 1)}};
    stage.deluxeRewards = {{ResourceType::FreezerBooster, 1}, {ResourceType::Coin, 100}};
    table.stages.push_back(stage);
  }
  return table;  // totals 0, 100, 200, 300
}

TEST(BattlePassRulesTest, TheEndCollectsReachedUnclaimedRewardsMergedByType) {
  data::BattlePassData table = Table();
  struct Case {
    const char* what;
    int32_t cache;
    bool deluxe;
    int32_t bonus;
    std::vector<bool> free, deluxeClaims;
    std::vector<ResourceData> owed;
  };
  const Case cases[] = {
      {"nothing reached past the free first stage", 50, false, 0, {}, {}, {{ResourceType::Coin, 10}}},
      {"three stages, the first claimed", 250, false, 0, {true}, {}, {{ResourceType::Coin, 20 + 30}}},
      {"deluxe rewards join in the order types first appear",
       250,
       true,
       2500,
       {true, true, true},
       {true},
       {{ResourceType::FreezerBooster, 2}, {ResourceType::Coin, 200 + 80}}},
      // A deluxe owner who claimed everything is still owed the bonus chest's coins, even when that is 0.
      {"all claimed with the deluxe pass",
       400,
       true,
       999,
       {true, true, true, true},
       {true, true, true, true},
       {{ResourceType::Coin, 0}}},
      // Short claim lists (the tables grew since) read as unclaimed.
      {"claim lists shorter than the table", 300, false, 0, {true}, {}, {{ResourceType::Coin, 20 + 30 + 40}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BattlePassManager::RemainingRewards(table, c.cache, c.deluxe, c.bonus, c.free, c.deluxeClaims), c.owed)
        << c.what;
}

TEST(BattlePassRulesTest, OwedRewardsAreSavedOnlyWhileSomethingWaits) {
  data::PlayerBattlePassData record;
  EXPECT_FALSE(nlohmann::json::parse(data::JsonService::Serialize(record)).contains("17"));
  // The bonus chest's coins are owed even when they come to 0, and such a record still reads back.
  record.PendingEndRewards = {{ResourceType::Coin, 120}, {ResourceType::HammerBooster, 2}, {ResourceType::Coin, 0}};
  std::string text = data::JsonService::Serialize(record);
  EXPECT_EQ(nlohmann::json::parse(text)["17"],
            nlohmann::json::parse(R"([{"resource_type":0,"resource_amount":120},{"resource_type":3,"resource_amount":2},
                                      {"resource_type":0,"resource_amount":0}])"));
  auto read = data::JsonService::Deserialize<data::PlayerBattlePassData>(text);
  ASSERT_TRUE(read);
  const auto& stored = read.Value();
  if (!stored) FAIL() << "the record read back empty";
  EXPECT_EQ(stored->PendingEndRewards, record.PendingEndRewards);
  // A type the game does not know makes the record unreadable rather than granting something else.
  EXPECT_FALSE(data::JsonService::Deserialize<data::PlayerBattlePassData>(
      R"({"17":[{"resource_type":42,"resource_amount":1}]})"));
}

}  // namespace
}  // namespace liveops
