// Each booster on a small board through the whole game: the in-level hammer, bomb and freezer from the booster bar,
// and the pre-level rocket and extra time, chosen before the level or earned by a win streak.
#include <gtest/gtest.h>

#include "BoardPlay.h"
#include "data/local/LocalDataManager.h"
#include "flow/CameraManager.h"
#include "flow/GameDirector.h"
#include "flow/PreBoosterManager.h"

namespace app::boards {
namespace {

using Cells = std::vector<std::pair<int, int>>;

void Give(data::ResourceType type, int count) {
  data::LocalDataManager::Instance().AddResource(type, count, data::ResourceEarnSourceType::Cheat, true, false);
}
int64_t Owned(data::ResourceType type) { return data::LocalDataManager::Instance().GetResource(type); }

bool Gone(BoardPlay& play, int box, float seconds = 15) {
  return play.Until([&](const json& state) { return !BoardPlay::Box(state, box, play.Uids()); }, seconds);
}
bool InMode(BoardPlay& play, const char* mode, float seconds = 10) {
  return play.Until([&](const json& state) { return state["board"]["mode"] == mode; }, seconds);
}

// The hammer waits for a tap on a box; its first hit on an iced box takes the ice off and leaves the box, a hit on
// a plain box fills it from its gate and clears it. While it is in use the board's background is dimmed.
TEST(BoosterBoards, TheHammerBreaksIceFirstAndClearsAPlainBox) {
  OPEN_BOARD(play, 22);
  Give(data::ResourceType::HammerBooster, 2);
  flow::CameraManager& cameras = *flow::GameDirector::GetCameraManager();
  play->Drag({{4, 5}});  // the first touch starts the level and wakes the booster bar
  EXPECT_EQ(cameras.BackgroundAlpha(), 1.0f);
  ASSERT_TRUE(play->TapButton("/hammer/use")) << play->State().dump();
  ASSERT_TRUE(InMode(*play, "Hammer"));
  play->Run("wait 0.5");
  EXPECT_LT(cameras.BackgroundAlpha(), 1.0f);
  play->TapCell({1, 5});
  ASSERT_TRUE(InMode(*play, "Normal"));
  play->Run("wait 0.5");
  EXPECT_EQ(cameras.BackgroundAlpha(), 1.0f);
  json iced = play->Box(0);
  EXPECT_EQ(iced["ice"], 0) << iced.dump();
  EXPECT_EQ(play->Board()["cleared"], 0);

  ASSERT_TRUE(play->TapButton("/hammer/use"));
  ASSERT_TRUE(InMode(*play, "Hammer"));
  play->TapCell({3, 5});
  EXPECT_TRUE(Gone(*play, 1));
  ASSERT_TRUE(InMode(*play, "Normal"));
  EXPECT_EQ(play->Gate(0)["cups"], json::array({0})) << "the hammered box did not take its cup from the gate";
  EXPECT_EQ(Owned(data::ResourceType::HammerBooster), 0);

  play->Drag({{1, 5}, {1, 1}});
  play->Drag({{4, 5}, {4, 1}, {3, 1}});
  EXPECT_TRUE(play->UntilModal("prefab_modal_result_win")) << play->State().dump();
  EXPECT_EQ(play->Faults(), std::vector<std::string>());
}

// The bomb falls on a box that can move: here the only one, which clears and wins the board around the fixed box.
TEST(BoosterBoards, TheBombFallsOnABoxThatCanMove) {
  OPEN_BOARD(play, 31);
  Give(data::ResourceType::BombBooster, 1);
  play->Drag({{1, 5}});
  ASSERT_TRUE(play->TapButton("/bomb/use")) << play->State().dump();
  EXPECT_TRUE(Gone(*play, 1));
  EXPECT_TRUE(play->UntilModal("prefab_modal_result_win")) << play->State().dump();
  EXPECT_EQ(play->Cells(0), (Cells{{2, 3}}));
  EXPECT_EQ(Owned(data::ResourceType::BombBooster), 0);
}

// The freezer holds the level clock while it runs; then the clock goes on.
TEST(BoosterBoards, TheFreezerHoldsTheClock) {
  OPEN_BOARD(play, 37);
  Give(data::ResourceType::FreezerBooster, 1);
  play->Drag({{4, 5}});
  ASSERT_TRUE(play->TapButton("/freezer/use")) << play->State().dump();
  ASSERT_TRUE(play->Until([](const json& state) { return state["board"]["frozen"].get<double>() > 0; }, 3));
  double before = play->Board()["time_left"].get<double>();
  play->Wait(3);
  json board = play->Board();
  EXPECT_EQ(board["time_left"].get<double>(), before) << board.dump();
  EXPECT_GT(board["frozen"].get<double>(), 0);
  ASSERT_TRUE(play->Until([](const json& state) { return state["board"]["frozen"].get<double>() == 0; }, 30));
  play->Wait(2);
  EXPECT_LT(play->Board()["time_left"].get<double>(), before - 1);
  EXPECT_EQ(Owned(data::ResourceType::FreezerBooster), 0);
}

// Extra seconds and rockets at the level's start: a win streak earns 5 s a win (up to 5) and a rocket from four
// wins on; the pre-level boosters add 30 s and a rocket. A rocket clears the weakest box before the player starts.
struct StartCase {
  const char* name;
  int streak;
  bool timer, rocket;  // the pre-level boosters chosen
  int seconds;         // on the clock once the level has started
  int rockets;
  friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class LevelStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(LevelStart, GivesTheStreaksAndPreBoostersSecondsAndRockets) {
  const StartCase& c = GetParam();
  OPEN_BOARD(play, 37, "", [&] {
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    local.SetWinStreak(c.streak);
    flow::PreBoosterManager* pre = flow::GameDirector::GetPreBoosterManager();
    ASSERT_TRUE(pre);
    if (c.timer) {
      Give(data::ResourceType::PreBoosterTimer, 1);
      pre->AddBoosterToUse(data::PreBoosterType::Timer);
    }
    if (c.rocket) {
      Give(data::ResourceType::PreBoosterRocket, 1);
      pre->AddBoosterToUse(data::PreBoosterType::Rocket);
    }
  });
  EXPECT_TRUE(play->Until([&](const json& state) { return state["board"]["cleared"] == c.rockets; }, 10));
  play->Wait(3);
  json board = play->Board();
  EXPECT_EQ(board["cleared"], c.rockets) << board.dump();
  EXPECT_EQ(board["boxes"].size(), 2u - size_t(c.rockets));
  // A player who has never paid plays without a timer: 30 minutes a level. The clock runs from the first touch.
  EXPECT_EQ(board["time_left"].get<double>(), 1800.0 + c.seconds) << board.dump();
  EXPECT_EQ(Owned(data::ResourceType::PreBoosterTimer), 0);
  EXPECT_EQ(Owned(data::ResourceType::PreBoosterRocket), 0);
  for (int box : {0, 1})
    if (!play->Box(box).is_null())
      play->Drag(box == 0 ? std::vector<engine::IVec2>{{1, 5}, {1, 1}}
                          : std::vector<engine::IVec2>{{4, 5}, {4, 1}, {1, 1}});
  EXPECT_TRUE(play->UntilModal("prefab_modal_result_win")) << play->State().dump();
  // A win at this level adds to the streak.
  EXPECT_EQ(data::LocalDataManager::Instance().GetWinStreakCount(), c.streak + 1);
  EXPECT_EQ(play->Faults(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(BoosterBoards, LevelStart,
                         ::testing::Values(StartCase{"NoStreak", 0, false, false, 0, 0},
                                           StartCase{"OneWin", 1, false, false, 5, 0},
                                           StartCase{"FourWins", 4, false, false, 20, 1},
                                           StartCase{"PreBoosters", 0, true, true, 30, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::boards
