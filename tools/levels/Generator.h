#pragma once
// The seeded level generator. A layout is built backwards from its cleared board: each new box enters from the
// gate it will leave by and is dragged back to where it starts, so the moves played forwards clear the board;
// between such steps a box already standing is pushed into the newest box's way, which the player must then
// clear by moving it aside first. The gates' queues are the boxes' cups in the order they leave. Mechanics that
// depend on the order of clears (ice, keys, locks, bombs, lids, closing gates) are placed afterwards on the boxes
// and gates whose timing suits them. Every layout is replayed on the board model, with the ad tiles closed and
// open, before it is kept.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "PlayBoard.h"
#include "data/level/LevelDesign.h"
#include "model/BoardModel.h"
#include "platform/Result.h"

namespace levelgen {

// What the board model found out when it played a solution.
struct ReplayFacts {
  int moves = 0;
  int makeRoomMoves = 0;  // moves after which the moved box took no cup
  float seconds = 0;      // the driver's estimated time to play the moves
};

// Plays the moves on the board model from the start and returns the facts, or an error naming the first move
// that does not play on (refused, undetermined or lost) or saying that the last move does not win.
platform::Result<ReplayFacts> ReplayOnModel(const levels::Board& board, const std::vector<levels::Move>& moves);
// The solution as the board model reads it.
std::vector<levels::Move> ModelMoves(const PlayBoard& board, const std::vector<PlayMove>& solution);

struct GeneratedLayout {
  data::LevelDesignData design;
  std::vector<PlayMove> solution;
  ReplayFacts facts;
  int attempts = 0;  // boards thrown away before this one
};

// The key that two layouts share when one is the other turned, mirrored or recoloured.
std::string LayoutShapeKey(const PlayBoard& board);

// Makes the layout of `plan` from `seed`; the same plan and seed give the same layout. Layouts whose key is in
// `taken` are thrown away. None when no board passed within the attempt budget.
std::optional<GeneratedLayout> GenerateLayout(const LayoutPlan& plan, uint64_t seed, const std::set<std::string>& taken,
                                              int attemptBudget = 400);

// The mechanics a board shows, by the plan's names.
std::vector<Mechanic> BoardMechanics(const PlayBoard& board);

}  // namespace levelgen
