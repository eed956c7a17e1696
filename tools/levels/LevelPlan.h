#pragma once
// The plan of every layout: how big its board is, how many boxes and colours it holds, which mechanics it uses and
// how hard it should be. Difficulty follows a saw-tooth: it climbs over each run of ten layouts and drops back at
// the start of the next, while the whole curve rises from a two-box board to a packed 8x10 one. The layouts the
// remote configuration tags hard or super hard stand above their neighbours.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Definitions.h"

namespace levelgen {

// A board mechanic the generator can put on a layout.
enum class Mechanic : int32_t {
  Pointer,      // a box that moves along one axis only
  Ice,          // a box frozen for a number of clears
  AdTiles,      // cells behind a rewarded ad; blockades unless opened
  Keys,         // a locked box opened by the key another box carries
  Layer,        // a box under an outer layer of another colour
  Fixed,        // a box that never moves and takes no cups
  MultiColour,  // a box of two colour segments
  GateLock,     // a gate padlocked until the box holding its key clears
  Lids,         // a box whose lid opens and closes at every clear
  TimedBomb,    // a box that must clear before its countdown ends
  Screws,       // a box screwed down until the box with its screwdriver clears
  ColourPath,   // cells that only boxes of their colour may cross
  IcedGate,     // a gate frozen for a number of clears
  Joined,       // boxes joined into a group that moves as one
  ClosingGate,  // a gate that opens and closes at every clear
  MoveBomb,     // a box that must clear before a number of other clears
};
inline constexpr int MechanicCount = 16;

// The mechanic's name as the level tool prints it ("pointer").
std::string_view MechanicName(Mechanic mechanic);
// The layout on which the mechanic first appears.
int IntroductionLayout(Mechanic mechanic);
// Every mechanic, in the order of its first layout.
std::span<const Mechanic> MechanicsByIntroduction();

struct LayoutPlan {
  int layout = 0;
  int width = 4;  // inner cells
  int height = 4;
  int boxes = 2;            // boxes that take cups
  int colours = 2;          // at most this many colours
  float fill = 0.5f;        // covered share of the free cells to aim for
  int makeRoomMoves = 0;    // blocking moves the solution should need at least
  bool realPuzzle = false;  // may not be won by always dragging a box straight to a gate
  float tension = 0;        // 0..1, the saw-tooth's height on this layout
  data::LevelDifficultyType difficulty = data::LevelDifficultyType::Normal;
  int playTime = 120;                   // seconds, before the solution's own time is checked against it
  std::optional<Mechanic> introduces;   // the mechanic this layout shows first
  std::vector<Mechanic> mechanics;      // mechanics to put on the board, the introduced one first
  std::vector<data::BlockType> shapes;  // shapes the board may use
  bool symmetric = true;                // blockades mirrored left to right
};

// The layouts the remote configuration tags as hard and super hard.
struct DifficultyTags {
  std::set<int> hard;
  std::set<int> superHard;
};
// Reads "hard_level_tags" and "super_hard_level_tags" ("21-26-30") from the shipped services configuration text;
// a missing key gives no tags.
DifficultyTags ReadDifficultyTags(std::string_view servicesJson);

// The plan of layouts 1..count. Layouts at or below `handMade` keep their own designs; their plan entries only
// describe them.
std::vector<LayoutPlan> MakeLevelPlan(const DifficultyTags& tags, int count = 405, int handMade = 10);

}  // namespace levelgen
