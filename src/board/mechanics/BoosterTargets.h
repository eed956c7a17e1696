#pragma once
// Which boxes a booster may hit. A box that can never move, or that is already leaving the board (full and flying
// out, or being removed by another booster), is never a target: hitting it would remove it twice. When no box is a
// target, a booster must spend nothing and give the board back to normal input.
#include <span>

#include "engine/core/Random.h"

namespace board {

class BlockEntity;

// The box may be hit now: active on the board, able to move, not leaving.
bool IsBoosterTarget(const BlockEntity& box);
// The bomb booster's target: a box drawn uniformly from boxes; when that one may not be hit, the first in order
// that may. Null when none may.
BlockEntity* ChooseBombTarget(std::span<BlockEntity* const> boxes, engine::Random& random);

}  // namespace board
