// The weekend balloon streak's rules over its saved record.
#include "data/local/LocalDataFixture.h"

#include "data/config/GameConfigData.h"
#include "data/records/JsonService.h"

namespace data {
namespace {

using platform::DateTime;

class LocalBalloonStreakTest : public testing::LocalDataTest {
 public:
  ~LocalBalloonStreakTest() override { Local().SetRemoteValues(nullptr); }

 protected:
  LocalBalloonStreakTest() {
    Local().SetRemoteValues(&remote);
    clock.Set(DateTime::Utc(2026, 3, 7, 12));  // a Saturday
    Local().SetCurrentLevel(22);
  }
  PlayerBalloonStreakInfoData& Record() { return *Player().BalloonStreak(); }
  testing::TestRemoteValues remote;
};

TEST_F(LocalBalloonStreakTest, ItShowsFromFridayToSundayAndCountsFromItsUnlockLevel) {
  struct Case {
    DateTime now;
    int32_t level, show, unlock;
    bool showable, unlocked;
  } cases[] = {
      {DateTime::Utc(2026, 3, 5, 23), 22, 16, 21, false, false},  // Thursday
      {DateTime::Utc(2026, 3, 6, 0), 22, 16, 21, true, true},     // Friday
      {DateTime::Utc(2026, 3, 8, 23), 21, 16, 21, true, true},    // Sunday, at the unlock level
      {DateTime::Utc(2026, 3, 9, 0), 22, 16, 21, false, false},   // Monday
      {DateTime::Utc(2026, 3, 7, 12), 18, 16, 21, true, false},   // shown locked
      {DateTime::Utc(2026, 3, 7, 12), 15, 16, 21, false, false},  // below the show level
      {DateTime::Utc(2026, 3, 7, 12), 22, 0, 21, false, false},   // the event turned off remotely
      {DateTime::Utc(2026, 3, 7, 12), 22, 16, -1, false, false},
  };
  auto& streak = Local().BalloonStreak();
  for (const Case& c : cases) {
    clock.Set(c.now);
    Local().SetCurrentLevel(c.level);
    remote.balloonShowLevel = c.show;
    remote.balloonUnlockLevel = c.unlock;
    EXPECT_EQ(streak.IsShowable(), c.showable) << c.now.DayOfYear() << " level " << c.level;
    EXPECT_EQ(streak.IsUnlocked(), c.unlocked) << c.now.DayOfYear() << " level " << c.level;
  }
}

TEST_F(LocalBalloonStreakTest, TheFirstMovePutsTheStreakAsideAndOnlyAWinBringsItBack) {
  auto& streak = Local().BalloonStreak();
  EXPECT_FALSE(streak.HasStreak());
  Record().CurrentStreakCached = 7;
  Record().MaxStreakCached = 7;

  // The first move: 0 is saved, so leaving the level now loses the streak; 7 is at stake.
  TakeMarked();
  streak.PreSaveStreak();
  EXPECT_TRUE(streak.HasStreak());
  EXPECT_EQ(streak.CurrentStreakCached(), 0);
  EXPECT_TRUE(Service().SaveState("PlayerBalloonStreakInfoData").IsNeedSave());

  // The win: 8, the best raised with it, nothing at stake any more.
  streak.AddStreak();
  EXPECT_EQ(streak.CurrentStreakCached(), 8);
  EXPECT_EQ(streak.MaxStreakAchieved(), 8);
  EXPECT_FALSE(streak.HasStreak());

  // The next level lost and replayed: gone.
  streak.PreSaveStreak();
  streak.ResetStreak();
  EXPECT_FALSE(streak.HasStreak());
  EXPECT_EQ(streak.CurrentStreakCached(), 0);
  EXPECT_EQ(streak.MaxStreakAchieved(), 8);

  // A streak of 0 put aside is nothing at stake.
  streak.PreSaveStreak();
  EXPECT_FALSE(streak.HasStreak());

  // The cap: 44 and a win gives 45; a further win keeps 45.
  Record().CurrentStreakCached = 44;
  for (int expected : {45, 45}) {
    streak.PreSaveStreak();
    streak.AddStreak();
    EXPECT_EQ(streak.CurrentStreakCached(), expected);
  }
}

// Milestones at 3, 5, 10 and 15: coins at each, a hammer at 5 and 10, a bomb at 15.
BalloonStreakData FourMilestones() {
  using R = ResourceType;
  return BalloonStreakData({{3, 0, {{R::Coin, 50}}},
                            {5, 1, {{R::HammerBooster, 1}, {R::Coin, 100}}},
                            {10, 1, {{R::Coin, 200}, {R::HammerBooster, 1}}},
                            {15, 2, {{R::BombBooster, 1}, {R::Coin, 400}}}});
}

TEST_F(LocalBalloonStreakTest, AnEndedEventOwesTheReachedMilestonesThatWereNotClaimed) {
  using R = ResourceType;
  BalloonStreakData table = FourMilestones();
  auto& streak = Local().BalloonStreak();
  streak.SetTable(&table);
  struct Case {
    const char* name;
    int32_t maxReached;
    std::vector<int32_t> claimed;
    std::vector<ResourceData> owed;  // empty: nothing
  } cases[] = {
      {"12 reached, 5 claimed", 12, {5}, {{R::Coin, 250}, {R::HammerBooster, 1}}},
      {"everything reached claimed", 12, {3, 5, 10}, {}},
      {"no milestone reached", 2, {}, {}},
      {"the last one reached, beyond it too", 45, {3}, {{R::HammerBooster, 2}, {R::Coin, 700}, {R::BombBooster, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record().InitStreak();
    Record().MaxStreakCached = c.maxReached;
    Record().CurrentStreakCached = Record().CurrentStreak = 4;
    Record().BalloonStreakClaimed = c.claimed;
    Record().BalloonStreakShowPopupStart = true;

    // Before the week ends nothing is owed, and nothing changes.
    std::vector<ResourceData> rewards;
    EXPECT_FALSE(streak.TryGetLastEventReward(rewards));
    EXPECT_EQ(Record().MaxStreakCached, c.maxReached);

    Record().ResetWeekly(DateTime::Utc(2026, 3, 9));
    EXPECT_EQ(streak.TryGetLastEventReward(rewards), !c.owed.empty());
    EXPECT_EQ(rewards, c.owed);
    // Either way the next event starts from a fresh record.
    EXPECT_EQ(Record().MaxStreakCached, 0);
    EXPECT_EQ(Record().CurrentStreakCached, 0);
    EXPECT_EQ(Record().CurrentStreak, 0);
    EXPECT_TRUE(Record().BalloonStreakClaimed.empty());
    EXPECT_FALSE(Record().BalloonStreakShowPopupStart);
    EXPECT_FALSE(Record().BalloonStreakEventEnded);
    streak.GrantLastEventReward();
  }
}

TEST_F(LocalBalloonStreakTest, TheOwedRewardsStaySavedUntilGrantedAndAreGrantedOnce) {
  BalloonStreakData table = FourMilestones();
  auto& streak = Local().BalloonStreak();
  streak.SetTable(&table);
  // Nothing owed: the record's file holds no debt at all.
  EXPECT_EQ(JsonService::Serialize(Record()).find("\"8\""), std::string::npos);

  Record().MaxStreakCached = 6;
  Record().BalloonStreakShowPopupStart = true;
  Record().ResetWeekly(DateTime::Utc(2026, 3, 9));
  std::vector<ResourceData> rewards;
  ASSERT_TRUE(streak.TryGetLastEventReward(rewards));

  // The game is killed at the end popup: what was saved still owes the rewards, and asking again hands them out
  // again rather than losing them.
  auto reloaded = JsonService::Deserialize<PlayerBalloonStreakInfoData>(JsonService::Serialize(Record()));
  ASSERT_TRUE(reloaded) << reloaded.Message();
  const auto& info = reloaded.Value();
  if (!info) FAIL() << "the saved text holds no streak";
  EXPECT_EQ(info->PendingEventRewards, rewards);
  std::vector<ResourceData> again;
  EXPECT_TRUE(streak.TryGetLastEventReward(again));
  EXPECT_EQ(again, rewards);

  // A second ended week before the grant adds to the debt instead of replacing it.
  Record().MaxStreakCached = 3;
  Record().BalloonStreakShowPopupStart = true;
  Record().ResetWeekly(DateTime::Utc(2026, 3, 16));
  ASSERT_TRUE(streak.TryGetLastEventReward(again));
  EXPECT_EQ(again, (std::vector<ResourceData>{{ResourceType::Coin, 200}, {ResourceType::HammerBooster, 1}}));

  int64_t coins = Local().GetResource(ResourceType::Coin), hammers = Local().GetResource(ResourceType::HammerBooster);
  streak.GrantLastEventReward();
  streak.GrantLastEventReward();
  EXPECT_EQ(Local().GetResource(ResourceType::Coin), coins + 200);
  EXPECT_EQ(Local().GetResource(ResourceType::HammerBooster), hammers + 1);
  EXPECT_FALSE(streak.TryGetLastEventReward(again));
  EXPECT_EQ(JsonService::Serialize(Record()).find("\"8\""), std::string::npos);

  // A hand-edited or damaged debt is refused, not granted.
  for (const char* bad : {R"({"8":[{"resource_type":99,"resource_amount":5}]})",
                          R"({"8":[{"resource_type":0,"resource_amount":-5}]})", R"({"8":[{"resource_type":0}]})"})
    EXPECT_FALSE(JsonService::Deserialize<PlayerBalloonStreakInfoData>(bad)) << bad;
}

TEST_F(LocalBalloonStreakTest, TheWeekEndsAnEventThatWasAnnouncedOrClimbedOnly) {
  struct Case {
    bool announced;
    int32_t maxReached;
    bool ends;
  } cases[] = {{false, 0, false}, {true, 0, true}, {false, 3, true}};
  for (const Case& c : cases) {
    PlayerBalloonStreakInfoData record;
    record.BalloonStreakShowPopupStart = c.announced;
    record.MaxStreakCached = c.maxReached;
    record.ResetWeekly(DateTime::Utc(2026, 3, 9));
    EXPECT_EQ(record.BalloonStreakEventEnded, c.ends) << c.announced << " " << c.maxReached;
  }
}

TEST_F(LocalBalloonStreakTest, TheBalloonTrailsTheRealStreakAndTheEventRunsToMondayMidnight) {
  auto& streak = Local().BalloonStreak();
  streak.AddStreak();
  streak.AddStreak();
  EXPECT_EQ(streak.CurrentStreak(), 0);
  EXPECT_TRUE(streak.IsStreakAnimationRequired());
  streak.SyncStreakPoint();
  EXPECT_EQ(streak.CurrentStreak(), 2);
  EXPECT_FALSE(streak.IsStreakAnimationRequired());
  // A loss shows the balloon above the real streak: it must fly down, which is no climb.
  streak.PreSaveStreak();
  EXPECT_FALSE(streak.IsStreakAnimationRequired());
  EXPECT_NE(streak.CurrentStreak(), streak.CurrentStreakCached());

  streak.MarkRewardClaimed(3);
  streak.MarkRewardClaimed(3);
  EXPECT_EQ(Record().BalloonStreakClaimed, std::vector<int32_t>{3});
  EXPECT_TRUE(streak.IsRewardClaimed(3));
  EXPECT_FALSE(streak.IsRewardClaimed(5));

  struct Case {
    DateTime now;
    int64_t secondsLeft;
  } cases[] = {
      {DateTime::Utc(2026, 3, 8, 23, 30), int64_t{30} * 60},  // Sunday night: to midnight
      {DateTime::Utc(2026, 3, 6, 0), int64_t{3} * 86400},     // Friday's start
      {DateTime::Utc(2026, 12, 27, 12), int64_t{12} * 3600},  // Sunday before New Year
      {DateTime::Utc(2027, 1, 1, 0), int64_t{3} * 86400},     // New Year's Day, a Friday
  };
  for (const Case& c : cases) {
    clock.Set(c.now);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(streak.EventDuration()).count(), c.secondsLeft)
        << c.now.ToIso8601();
  }
}

}  // namespace
}  // namespace data
