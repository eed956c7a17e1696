// Each loss a player can reach, on a small board: the moves that lose it, the lose modal of that loss, a revive
// (by coins or by a watched ad) that undoes what lost it, and the board then won.
#include <gtest/gtest.h>

#include "BoardPlay.h"
#include "data/local/LocalDataManager.h"
#include "flow/GameDirector.h"

namespace app::boards {
namespace {

using Path = std::vector<engine::IVec2>;
using Move = std::pair<int, Path>;  // a box by its index in the level's list, and the cells the finger passes

struct LossCase {
  const char* name;
  int level;
  std::vector<Move> losing;  // then the game runs until the lose modal shows
  const char* modal;
  bool byAd;  // revive by watching an ad, else by paying coins
  // What the revive gave back, read from the board right after it.
  std::function<void(BoardPlay&)> revived;
  std::vector<Move> winning;  // a move whose box has already left the board is skipped
  float skip = 0;             // seconds of play time the developer tools' time skip takes off first
  friend void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }
};

void ExpectBox(BoardPlay& play, int box, const char* field, const json& value) {
  EXPECT_TRUE(play.Until([&](const json&) { return play.Box(box)[field] == value; }, 3))
      << "box " << box << "'s " << field << ": " << play.Box(box).dump();
}

const LossCase losses[] = {
    {"OutOfTime",
     37,
     {{0, {{1, 5}, {2, 5}}}},
     "prefab_modal_result_lose",
     true,
     [](BoardPlay& play) {
       json board = play.Board();
       EXPECT_NEAR(board["time_left"].get<double>(), 20.0, 1.0) << board.dump();
       // The revive also clears the weakest box with a bomb.
       EXPECT_TRUE(play.Until([](const json& state) { return state["board"]["cleared"] == 1; }, 5));
     },
     {{0, {{2, 5}, {1, 5}, {1, 1}}}, {1, {{4, 5}, {4, 1}, {1, 1}}}},
     // A player who has never paid has 30 minutes a level: all but the last 15 seconds are skipped.
     1785},
    {"TimedBomb",
     26,
     {{0, {{1, 5}, {2, 5}}}},
     "prefab_modal_result_lose_bomb_explode",
     false,
     [](BoardPlay& play) { ExpectBox(play, 0, "bomb", 20); },
     {{0, {{2, 5}, {1, 5}, {1, 1}}}, {1, {{4, 5}, {4, 1}}}}},
    {"MoveCountBomb",
     27,
     {{1, {{3, 5}, {3, 1}}}},
     "prefab_modal_result_lose_move_bomb_explode",
     true,
     [](BoardPlay& play) { ExpectBox(play, 0, "moves", 5); },
     {{0, {{1, 5}, {1, 1}}}, {2, {{4, 5}, {4, 1}, {3, 1}}}}},
    {"ClosedBox",
     28,
     {{1, {{3, 5}, {3, 1}}}, {2, {{4, 5}, {4, 1}, {3, 1}}}},
     "prefab_modal_result_lose_box_close",
     false,
     [](BoardPlay& play) { ExpectBox(play, 0, "lid", true); },
     {{0, {{1, 5}, {1, 1}}}}},
    {"ClosedGate",
     34,
     {{1, {{3, 5}, {3, 1}}}, {2, {{4, 5}, {4, 1}, {3, 1}}}},
     "prefab_modal_result_lose_gate_close",
     true,
     [](BoardPlay& play) { EXPECT_EQ(play.Gate(1)["open"], true); },
     {{0, {{1, 5}, {1, 1}}}}},
    // The straight tray of colour 0 can never stand in front of the gate between the two blockades, whose front
    // cup becomes colour 0 once the other box has its cup.
    {"WrongOrder",
     38,
     {{0, {{4, 5}, {4, 2}, {2, 2}, {2, 1}}}},
     "prefab_modal_result_wrong_box_order",
     false,
     [](BoardPlay& play) {
       // The revive takes the box that could never fit off the board.
       EXPECT_TRUE(play.Until([&](const json& state) { return !BoardPlay::Box(state, 1, play.Uids()); }, 5));
     },
     {}},
};

class Losses : public ::testing::TestWithParam<LossCase> {};

TEST_P(Losses, ShowTheirModalAndARevivePlaysOnToAWin) {
  const LossCase& c = GetParam();
  OPEN_BOARD(play, c.level, R"({"ads": {"outcome": "watch"}})");
  for (const auto& [box, path] : c.losing) play->Drag(path);
  for (float skipped = 0; skipped < c.skip; skipped += 10) flow::GameDirector::Instance().TimeSkip();
  ASSERT_TRUE(play->UntilModal(c.modal, 45)) << play->State().dump();
  json state = play->State();
  EXPECT_EQ(state["modals"].back(), c.modal);
  ASSERT_TRUE(state["board"].is_object());

  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int64_t coins = 0;
  if (!c.byAd) {
    // Enough coins for the revive's price.
    local.AddResource(data::ResourceType::Coin, 2000, data::ResourceEarnSourceType::Cheat, true, false);
    coins = local.GetResource(data::ResourceType::Coin);
  }
  ASSERT_TRUE(play->TapButton(c.byAd ? "/revive_ad" : "/revive_coins", c.modal)) << play->State().dump();
  ASSERT_TRUE(play->Until([&](const json& now) { return !BoardPlay::Contains(now["modals"], c.modal); }, 10))
      << play->State().dump();
  if (!c.byAd) EXPECT_EQ(local.GetResource(data::ResourceType::Coin), coins - 1350);
  c.revived(*play);
  // The board takes the finger again once what the revive does on it is over.
  ASSERT_TRUE(play->Until(
      [](const json& now) {
        return now["board"]["mode"] == "Normal" && now["modals"].empty() && !now["blocked"].get<bool>();
      },
      10));

  for (const auto& [box, path] : c.winning) {
    if (play->Box(box).is_null()) continue;
    play->Drag(path);
  }
  EXPECT_TRUE(play->UntilModal("prefab_modal_result_win", 20)) << play->State().dump();
  EXPECT_EQ(play->Faults(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(LossBoards, Losses, ::testing::ValuesIn(losses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::boards
