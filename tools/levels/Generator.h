#pragma once
// The seeded level generator. A layout is built backwards from its cleared board: each new box enters from the
// gate it will leave by and is dragged back to where it starts, so the moves played forwards clear the board;
// between such steps a box already standing is pushed into the newest box's way, which the player must then
// clear by moving it aside first. The gates' queues are the boxes' cups in the order they leave. Mechanics that
// depend on the order of clears (ice, keys, locks, bombs, lids, closing gates) are placed afterwards on the boxes
// and gates whose timing suits them. Every layout is replayed through the play board before it is kept.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "PlayBoard.h"
#include "data/level/LevelDesign.h"

namespace levelgen {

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

// Why the board model of the level tools does not accept the solution as a win; none when it does.
std::optional<std::string> ModelFault(const data::LevelDesignData& design, const PlayBoard& board,
                                      const std::vector<PlayMove>& solution);

// The mechanics a board shows, by the plan's names.
std::vector<Mechanic> BoardMechanics(const PlayBoard& board);

}  // namespace levelgen
