// The weekend balloon streak's rules over its saved record.
#include "data/local/LocalDataFixture.h"

namespace data {
namespace {

using platform::DateTime;

class LocalBalloonStreakTest : public testing::LocalDataTest {
 protected:
  LocalBalloonStreakTest() {
    Local().SetRemoteValues(&remote);
    clock.Set(DateTime::Utc(2026, 3, 7, 12));  // a Saturday
    Local().SetCurrentLevel(22);
  }
  ~LocalBalloonStreakTest() override { Local().SetRemoteValues(nullptr); }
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

}  // namespace
}  // namespace data
