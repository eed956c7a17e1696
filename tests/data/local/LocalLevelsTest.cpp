// Level progress and looping of the local data manager.
#include "data/local/LocalDataFixture.h"

namespace data {
namespace {

class LocalLevelsTest : public testing::LocalDataTest {
 protected:
  // The shift set up for a player on `level`, as on the first start of this build.
  void SetUpAt(int32_t level) {
    preferences.Delete("prev_max_layout");
    preferences.Delete("prev_layout_loop_offset");
    preferences.Delete("skip_this_level_first");
    Basic().CurrentLevel = level;
    Local().SetupLoopOffset();
  }
  int32_t LayoutOf(int32_t level) {
    Local().SetCurrentLevel(level);
    return Local().GetDataCurrentLevel(false);
  }
};

TEST_F(LocalLevelsTest, LevelsMapToLayoutsAndLoopOverTheOrdinaryOnes) {
  struct Case {
    int32_t setUpAt;
    int32_t level;
    int32_t layout;
  };
  for (const Case& c : {// No shift: the layouts in order, then a loop from layout 10 that skips the tutorial layouts.
                        Case{1, 1, 1}, Case{1, 7, 7}, Case{1, 405, 405}, Case{1, 406, 24}, Case{1, 407, 25},
                        Case{1, 775, 404}, Case{1, 776, 10}, Case{1, 788, 23}, Case{1, 1159, 10},
                        // A player past the older set's end: their level replays the layout they were on, later levels
                        // continue from layout 306.
                        Case{500, 500, 227}, Case{500, 501, 306}, Case{500, 600, 405}, Case{500, 601, 24},
                        // Levels below the one the player was on are not shifted (no layout below 1): they map and
                        // loop as for anybody.
                        Case{500, 1, 1}, Case{500, 100, 100}, Case{500, 406, 24}, Case{500, 499, 123},
                        // At or below the older end nobody is shifted.
                        Case{305, 305, 305}, Case{305, 306, 306}, Case{200, 406, 24}}) {
    SCOPED_TRACE(::testing::Message() << "set up at " << c.setUpAt << ", level " << c.level);
    SetUpAt(c.setUpAt);
    EXPECT_EQ(LayoutOf(c.level), c.layout);
  }
}

TEST_F(LocalLevelsTest, TheLoopNeverReturnsTutorialOrFirstLayouts) {
  SetUpAt(1);
  for (int32_t level = 406; level < 406 + 2 * 383; ++level) {
    int32_t layout = LayoutOf(level);
    ASSERT_GE(layout, 10) << level;
    ASSERT_LE(layout, 404) << level;
    for (int32_t tutorial : LocalDataManager::TUT_LEVELS) ASSERT_NE(layout, tutorial) << level;
  }
}

TEST_F(LocalLevelsTest, TheShiftIsDecidedOnceAndReadBackLater) {
  SetUpAt(500);
  EXPECT_EQ(Local().PreviousVersionMaxLevelOffset(), 195);
  EXPECT_EQ(Local().LevelSkipOffset(), 500);
  EXPECT_EQ(preferences.GetInt("prev_layout_loop_offset", -1), 195);
  EXPECT_EQ(preferences.GetInt("skip_this_level_first", -1), 500);
  EXPECT_EQ(preferences.GetInt("prev_max_layout", -1), 305);

  Basic().CurrentLevel = 700;
  Local().SetupLoopOffset();
  EXPECT_EQ(Local().PreviousVersionMaxLevelOffset(), 195) << "a later start reads the stored shift";
  EXPECT_EQ(Local().LevelSkipOffset(), 500);

  preferences.SetInt("prev_max_layout", 405);
  Local().SetupLoopOffset();
  EXPECT_EQ(Local().PreviousVersionMaxLevelOffset(), 395) << "another layout count decides it again";
  EXPECT_EQ(Local().LevelSkipOffset(), 700);
  EXPECT_EQ(preferences.GetInt("prev_max_layout", -1), 305);
}

TEST_F(LocalLevelsTest, TheRemoteRemappingAppliesLast) {
  testing::TestRemoteValues remote;
  remote.corrected = {{24, 30}, {12, 13}};
  Local().SetRemoteValues(&remote);
  SetUpAt(1);
  EXPECT_EQ(LayoutOf(406), 30);
  EXPECT_EQ(LayoutOf(12), 13);
  EXPECT_EQ(LayoutOf(11), 11);
  Local().SetRemoteValues(nullptr);
  EXPECT_EQ(LayoutOf(406), 24);
}

TEST_F(LocalLevelsTest, LoopTimesCountPeriodsOfTheSavedLevel) {
  for (auto [level, times] : {std::pair{1, 0}, {405, 0}, {406, 1}, {801, 1}, {802, 2}, {1198, 3}}) {
    Local().SetCurrentLevel(level);
    EXPECT_EQ(Local().GetLooppedLevelTimes(), times) << level;
  }
  for (auto [level, real] : {std::pair{405, 405}, {406, 10}, {801, 405}, {802, 10}})
    EXPECT_EQ(Local().GetRealLevel(level), real) << level;
}

TEST_F(LocalLevelsTest, CountersStayInTheirRanges) {
  LocalDataManager& local = Local();
  for (auto [set, stored] : {std::pair{0, 1}, {-3, 1}, {12, 12}}) {
    local.SetCurrentLevel(set);
    EXPECT_EQ(local.RealCurrentLevel(), stored) << set;
    EXPECT_TRUE(TakeMarked());
  }
  for (auto [set, stored] : {std::pair{9, 5}, {-1, 0}, {3, 3}}) {
    local.SetWinStreak(set);
    EXPECT_EQ(Basic().WinStreakCount, stored) << set;
  }
  Basic().WinStreakCount = 7;
  EXPECT_EQ(local.GetWinStreakCount(), 5) << "an older record's value";
  local.SetLoseCount(3);
  local.SetLoseStreak(2);
  EXPECT_EQ(local.LoseCount(), 3);
  EXPECT_EQ(local.LoseStreak(), 2);
  EXPECT_TRUE(TakeMarked());
}

}  // namespace
}  // namespace data
