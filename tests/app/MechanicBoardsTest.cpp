// Each board mechanic on a small board of its own, played through the whole game with a finger: what the rules
// say the mechanic does is what the board's state shows, and each board is then won.
#include <gtest/gtest.h>

#include "BoardPlay.h"

namespace app::boards {
namespace {

using Cells = std::vector<std::pair<int, int>>;
using Path = std::vector<engine::IVec2>;

bool Won(BoardPlay& play) { return play.UntilModal("prefab_modal_result_win", 20); }

bool Gone(BoardPlay& play, int box, float seconds = 15) {
  return play.Until([&](const json& state) { return !BoardPlay::Box(state, box, play.Uids()); }, seconds);
}

// A one-axis box refuses a move across its axis and slides along it.
TEST(MechanicBoards, AOneAxisBoxSlidesOnlyAlongItsAxis) {
  OPEN_BOARD(play, 21);
  EXPECT_EQ(play->Box(0)["axis"], "Horizontal");
  EXPECT_EQ(play->Box(1)["axis"], "Vertical");
  play->Drag({{1, 3}, {1, 5}});
  EXPECT_EQ(play->Cells(0), (Cells{{1, 3}, {2, 3}}));
  play->Drag({{1, 1}, {3, 1}});
  EXPECT_EQ(play->Cells(1), (Cells{{1, 1}}));
  // Diagonally: only the part along the axis counts.
  play->Drag({{1, 3}, {3, 5}}, 0.5f);
  EXPECT_EQ(play->Cells(0), (Cells{{3, 3}, {4, 3}}));
  EXPECT_TRUE(Gone(*play, 0));
  play->Drag({{1, 1}, {1, 5}});
  EXPECT_TRUE(Won(*play));
  EXPECT_EQ(play->Faults(), std::vector<std::string>());
}

// A cover that holds a box in place until other boxes clear: while it holds, a drag is refused (and the box stays
// where it is); each clear counts it down by one; at zero the box moves and is filled.
struct CoverCase {
  const char* name;
  int level;
  const char* counter;  // the box's field that counts the cover
  int start;
  std::vector<std::pair<int, Path>> clears;  // the moves that clear the boxes that count it down, in order
  Path last;                                 // the covered box (box 0) to its gate
  const char* sound;                         // heard by the time the cover comes off
  friend void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }
};

class Covers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Covers, HoldTheBoxUntilEnoughBoxesHaveCleared) {
  const CoverCase& c = GetParam();
  OPEN_BOARD(play, c.level);
  Cells start = play->Cells(0);
  EXPECT_EQ(play->Box(0)[c.counter], c.start);
  int count = c.start;
  for (const auto& [box, path] : c.clears) {
    play->Drag({c.last.front(), {c.last.front().x + 1, c.last.front().y - 2}});
    EXPECT_EQ(play->Cells(0), start) << "a covered box was moved";
    EXPECT_FALSE(play->Box(0)["touched"].get<bool>());
    play->Drag(path);
    EXPECT_TRUE(Gone(*play, box));
    --count;
    EXPECT_TRUE(play->Until([&](const json&) { return play->Box(0)[c.counter] == count; }, 5)) << play->Box(0).dump();
  }
  EXPECT_EQ(count, 0);
  // The cover comes off once its last animation has played, with its sound.
  EXPECT_TRUE(play->Until([&](const json&) { return BoardPlay::Contains(json(play->Sounds()), c.sound); }, 5));
  play->Drag(c.last);
  EXPECT_TRUE(Gone(*play, 0));
  EXPECT_TRUE(Won(*play));
  EXPECT_EQ(play->Faults(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    MechanicBoards, Covers,
    ::testing::Values(
        CoverCase{"Ice",
                  22,
                  "ice",
                  2,
                  {{1, {{3, 5}, {3, 1}}}, {2, {{4, 5}, {4, 1}, {3, 1}}}},
                  {{1, 5}, {1, 1}},
                  "sfx_grid_click_rock_block"},
        CoverCase{"LockAndKey", 24, "locked", 1, {{1, {{3, 5}, {3, 1}}}}, {{1, 5}, {1, 1}}, "sfx_block_lock_open"},
        CoverCase{"Screws", 25, "screws", 1, {{1, {{3, 5}, {3, 1}}}}, {{1, 5}, {1, 1}}, "sfx_block_lock_open"}),
    [](const auto& info) { return std::string(info.param.name); });

// A mechanic that keeps a box standing in front of its gate from taking cups: the cup waits at the end of the
// track until another box clears, and then goes in.
struct HoldCase {
  const char* name;
  int level;
  bool onGate;          // the mechanic is on gate 1; else on box 0
  const char* field;    // that object's field
  json held, released;  // its value while it holds and after the clear
  friend void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
};

class Holds : public ::testing::TestWithParam<HoldCase> {};

TEST_P(Holds, KeepTheCupsOutUntilAnotherBoxClears) {
  const HoldCase& c = GetParam();
  OPEN_BOARD(play, c.level);
  auto field = [&] { return c.onGate ? play->Gate(1)[c.field] : play->Box(0)[c.field]; };
  EXPECT_EQ(field(), c.held);
  play->Drag({{1, 5}, {1, 1}}, 3);
  json box = play->Box(0);
  EXPECT_TRUE(box["touched"].get<bool>());
  EXPECT_EQ(box["filled"], 0) << "the cup went in while the " << c.name << " held";
  EXPECT_EQ(play->Gate(1)["cups"], json::array({1}));
  EXPECT_EQ(field(), c.held);
  play->Drag({{3, 5}, {3, 1}}, 0.1f);
  EXPECT_TRUE(play->Until([&](const json&) { return field() == c.released; }, 5)) << "the " << c.name << " held on";
  EXPECT_TRUE(Gone(*play, 1));
  EXPECT_TRUE(Gone(*play, 0)) << "the box did not fill once the " << c.name << " let go";
  EXPECT_EQ(play->Gate(1)["cups"], json::array());
  // A closing gate or a lid flips again at the next clear: the last box is of the other colour.
  if (play->Board()["boxes"].size() == 1) play->Drag({{4, 5}, {4, 1}, {3, 1}});
  EXPECT_TRUE(Won(*play));
  EXPECT_EQ(play->Faults(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(MechanicBoards, Holds,
                         ::testing::Values(HoldCase{"ClosingGate", 34, true, "open", false, true},
                                           HoldCase{"IcedGate", 35, true, "ice", 1, 0},
                                           HoldCase{"LockedGate", 36, true, "locked", true, false},
                                           HoldCase{"Lid", 28, false, "lid", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A layer box takes its outer colour first; when the layer is full it flies off and the box takes its own colour.
TEST(MechanicBoards, ALayerBoxFillsItsOuterLayerFirst) {
  OPEN_BOARD(play, 23);
  json box = play->Box(0);
  EXPECT_TRUE(box["layer"].get<bool>());
  EXPECT_EQ(box["color"], 1);
  play->Drag({{1, 5}, {1, 1}}, 0.1f);
  std::vector<std::string> seen;
  play->Until(
      [&](const json& state) {
        const json* now = BoardPlay::Box(state, 0, play->Uids());
        if (!now) return true;
        std::string step = fmt::format("{}{}:{}", (*now)["layer"].get<bool>() ? "layer " : "",
                                       (*now)["color"].get<int>(), (*now)["filled"].get<int>());
        if (seen.empty() || seen.back() != step) seen.push_back(step);
        return false;
      },
      15);
  // The outer layer's two cups of colour 1, then the box's own two of colour 0.
  std::vector<std::string> expected{"layer 1:0", "layer 1:1", "layer 1:2", "0:0", "0:1", "0:2"};
  std::vector<std::string> kept;
  for (const auto& step : seen)
    if (std::find(expected.begin(), expected.end(), step) != expected.end()) kept.push_back(step);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
    return std::find(expected.begin(), expected.end(), a) < std::find(expected.begin(), expected.end(), b);
  })) << fmt::format("{}", fmt::join(seen, ", "));
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), "layer 1:2") != seen.end() ||
              std::find(seen.begin(), seen.end(), "layer 1:1") != seen.end())
      << fmt::format("{}", fmt::join(seen, ", "));
  for (const auto& step : seen) EXPECT_FALSE(step.starts_with("layer 0")) << fmt::format("{}", fmt::join(seen, ", "));
  EXPECT_TRUE(Won(*play));
}

// A multi-colour box takes each colour into its own segment.
TEST(MechanicBoards, AMultiColourBoxTakesEachColourIntoItsSegment) {
  OPEN_BOARD(play, 29);
  json box = play->Box(0);
  ASSERT_EQ(box["segments"].size(), 2u) << box.dump();
  EXPECT_EQ(box["segments"][0]["color"], 0);
  EXPECT_EQ(box["segments"][1]["color"], 1);
  play->Drag({{1, 5}, {1, 1}}, 0.1f);
  // The gate's cups of colours 1 and 0 both went in, each into the segment of its colour.
  EXPECT_TRUE(play->Until(
      [&](const json& state) {
        const json* now = BoardPlay::Box(state, 0, play->Uids());
        return now && (*now)["segments"][0]["filled"] == 1 && (*now)["segments"][1]["filled"] == 1;
      },
      5))
      << play->State().dump();
  EXPECT_EQ(play->Gate(0)["cups"], json::array());
  EXPECT_TRUE(Gone(*play, 0));
  EXPECT_TRUE(Won(*play));
}

// Boxes of a joined group move as one, and both become boxes the gates may fill.
TEST(MechanicBoards, AJoinedGroupMovesAsOne) {
  OPEN_BOARD(play, 30);
  EXPECT_EQ(play->Box(0)["group"], 1);
  EXPECT_EQ(play->Box(1)["group"], 1);
  EXPECT_FALSE(play->Box(1)["touched"].get<bool>());
  play->Drag({{1, 5}, {1, 3}}, 0.5f);
  EXPECT_EQ(play->Cells(0), (Cells{{1, 3}}));
  EXPECT_EQ(play->Cells(1), (Cells{{2, 3}}));
  EXPECT_TRUE(play->Box(1)["touched"].get<bool>());
  play->Drag({{2, 3}, {2, 1}});
  EXPECT_TRUE(Won(*play));
}

// A fixed box never moves and never needs clearing: the level is won with it still on the board.
TEST(MechanicBoards, AFixedBoxNeverMovesAndIsLeftOnAWonBoard) {
  OPEN_BOARD(play, 31);
  EXPECT_TRUE(play->Box(0)["fixed"].get<bool>());
  play->Drag({{2, 3}, {2, 5}});
  play->Drag({{2, 3}, {4, 3}});
  EXPECT_EQ(play->Cells(0), (Cells{{2, 3}}));
  play->Drag({{1, 5}, {1, 1}});
  EXPECT_TRUE(Won(*play));
  EXPECT_EQ(play->Cells(0), (Cells{{2, 3}}));
}

// A colour path's barrier stops every box but those of its colour.
TEST(MechanicBoards, AColourPathLetsOnlyItsColourThrough) {
  OPEN_BOARD(play, 32);
  play->Drag({{2, 5}, {2, 1}});
  EXPECT_EQ(play->Cells(0), (Cells{{2, 4}})) << "a box of another colour crossed the barrier";
  play->Drag({{3, 5}, {3, 1}}, 0.5f);
  EXPECT_TRUE(Gone(*play, 1)) << "the box of the path's colour did not cross it";
  play->Drag({{2, 4}, {1, 4}});
  EXPECT_TRUE(Won(*play));
}

// Ad tiles stand across the board like a wall.
TEST(MechanicBoards, AdTilesAreABlockadeUntilTheirAdIsWatched) {
  OPEN_BOARD(play, 33, R"({"ads": {"outcome": "watch", "ad_seconds": 1}})");
  play->Drag({{1, 5}, {1, 1}});
  EXPECT_EQ(play->Cells(0), (Cells{{1, 4}}));
  // A tap on the tiles offers the ad; closing the offer leaves them standing.
  play->TapCell({2, 3});
  ASSERT_TRUE(play->UntilModal("prefab_modal_unlock_space", 5)) << play->State().dump();
  ASSERT_TRUE(play->TapButton("/close", "prefab_modal_unlock_space"));
  ASSERT_TRUE(play->Until([](const json& state) { return state["modals"].empty(); }, 5));
  play->Drag({{1, 4}, {1, 1}});
  EXPECT_EQ(play->Cells(0), (Cells{{1, 4}}));
  // Watching the ad opens them.
  play->TapCell({2, 3});
  ASSERT_TRUE(play->UntilModal("prefab_modal_unlock_space", 5));
  ASSERT_TRUE(play->TapButton("/watch", "prefab_modal_unlock_space"));
  ASSERT_TRUE(play->Until([](const json& state) { return state["modals"].empty(); }, 5)) << play->State().dump();
  play->Drag({{1, 4}, {1, 1}});
  EXPECT_TRUE(Won(*play)) << play->State().dump();
  EXPECT_EQ(play->Faults(), std::vector<std::string>());
}

}  // namespace
}  // namespace app::boards
